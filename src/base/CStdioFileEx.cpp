#include "base/CStdioFileEx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace vexmo {

namespace {

constexpr char16_t kMark = 0xFEFF;
// The files the program writes, by extension.
constexpr std::string_view kOwnExtensions[] = {".ini", ".psf", ".mlf", ".txt"};

// Permission bits a newly created file gets: 0666 less the process's umask (read without
// changing it, so other threads are not disturbed).
mode_t newFileMode() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) return 0644;
    mode_t mode = 0644;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            mode = 0666 & ~static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
            break;
        }
    }
    std::fclose(status);
    return mode;
}

// What the writer names its temporary files: this marker and mkostemp's six characters, in the
// target's folder. Nothing else is ever called that, so a start may remove them.
constexpr std::string_view kTemporaryMarker = CStdioFileEx::kTemporaryPrefix;
constexpr size_t kRandomPart = 6;

bool isRandomPart(std::string_view part) {
    return part.size() == kRandomPart && std::all_of(part.begin(), part.end(), [](unsigned char c) {
               return c < 0x80 && std::isalnum(c) != 0;
           });
}

bool isTemporaryName(std::string_view name) {
    return name.starts_with(kTemporaryMarker) && isRandomPart(name.substr(kTemporaryMarker.size()));
}

// "<name>.<ini|psf|mlf|txt>.XXXXXX": how earlier versions named their temporary files. The same
// shape fits copies a user makes ("default0.psf.backup"), so only an empty one, which holds
// nothing, is taken for a leftover.
bool isEarlierTemporaryName(std::string_view name) {
    if (name.size() <= kRandomPart || !isRandomPart(name.substr(name.size() - kRandomPart)))
        return false;
    std::string_view body = name.substr(0, name.size() - kRandomPart);
    if (!body.ends_with('.')) return false;
    body.remove_suffix(1);
    return std::any_of(std::begin(kOwnExtensions), std::end(kOwnExtensions),
                       [body](std::string_view extension) {
                           return body.size() > extension.size() && body.ends_with(extension);
                       });
}

// The file a write finally replaces: a symbolic link is followed so that the link survives.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) return resolved;
    }
    return path;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a finished rename durable; failures here do not undo a completed replace.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Reads the first two bytes and goes back to the start.
bool startsWithMark(std::FILE* f) {
    unsigned char bytes[2];
    const bool isMark = std::fread(bytes, 1, 2, f) == 2 && (bytes[0] | (bytes[1] << 8)) == kMark;
    std::rewind(f);
    return isMark;
}

// Whether path is a regular file holding exactly these bytes.
bool holdsExactly(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<size_t>(st.st_size) == bytes.size();
    std::string buffer(64 * 1024, '\0');
    for (size_t at = 0; same && at < bytes.size();) {
        const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), bytes.size() - at));
        if (n <= 0) {
            same = false;
        } else {
            same = bytes.compare(at, static_cast<size_t>(n), buffer.data(),
                                 static_cast<size_t>(n)) == 0;
            at += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return same;
}

}  // namespace

CStdioFileEx::~CStdioFileEx() {
    Close();
}

bool CStdioFileEx::isOpen() const {
    return stream_ != nullptr || writing_;
}

bool CStdioFileEx::Open(const std::string& path, unsigned flags) {
    if (isOpen()) Close();
    path_ = path;
    failed_ = false;
    position_ = 0;
    unicode_ = false;

    openFailure_ = OpenFailure::None;
    lastLineEnded_ = false;
    written_.clear();

    const bool writing = (flags & (kModeCreate | kModeWrite)) != 0;
    unicode_ = (flags & kModeUnicode) != 0;
    if (writing) return openForWriting();
    if (!openForReading()) return false;
    if (!unicode_ && (flags & kTypeText)) unicode_ = startsWithMark(stream_);
    return true;
}

// Read access only, whatever the flags ask for: a file the user made read-only must still load,
// or the caller would take it for damaged and replace it with defaults. Only a regular file is
// read, and opening does not block, so a pipe in a file's place cannot hang the program. A file
// over the size limit opens but reads as damaged.
bool CStdioFileEx::openForReading() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        openFailure_ = error == ENOENT || error == ENOTDIR ? OpenFailure::Missing
                       : error == EACCES || error == EPERM ? OpenFailure::Denied
                                                           : OpenFailure::Other;
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        openFailure_ = OpenFailure::NotRegular;
        ::close(fd);
        return false;
    }
    const int status = fcntl(fd, F_GETFL);
    std::FILE* f =
        status >= 0 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0 ? fdopen(fd, "rb") : nullptr;
    if (f == nullptr) {
        openFailure_ = OpenFailure::Other;
        ::close(fd);
        return false;
    }
    stream_ = f;
    if (st.st_size > kMaxFileBytes) failed_ = true;
    return true;
}

// The text is kept until Close(), which writes it to a temporary file in the target's folder and
// renames that over the target; only a target that is a folder, or a folder that is not there,
// fails here.
bool CStdioFileEx::openForWriting() {
    if (path_.empty() || path_.back() == '/') return false;
    target_ = resolveTarget(path_);
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    struct stat folder {};
    if (stat(folderOf(target_).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return false;
    newMode_ = exists ? (st.st_mode & 07777) : newFileMode();
    writing_ = true;
    return true;
}

bool CStdioFileEx::readUnit(char16_t& unit) {
    const int lo = getc_unlocked(stream_);
    if (lo == EOF) return false;
    const int hi = getc_unlocked(stream_);
    if (hi == EOF) return false;  // a dangling odd byte at the end is no character
    position_ += 2;
    unit = static_cast<char16_t>(lo | (hi << 8));
    return true;
}

bool CStdioFileEx::ReadString(Text& line) {
    line.clear();
    if (!isOpen() || writing_ || failed_) return false;

    if (unicode_) {
        if (position_ == 0) {
            char16_t mark;  // skipped whatever it holds
            if (!readUnit(mark)) return finishRead(line);
        }
        char16_t unit;
        while (readUnit(unit)) {
            line.push_back(unit);
            if (unit == u'\n') break;
            if (line.size() > kMaxLineUnits) return overLimit(line);
        }
        if (!line.empty()) lastLineEnded_ = line.back() == u'\n';
        if (position_ > kMaxFileBytes) return overLimit(line);
        if (!finishRead(line)) return false;
        if (line.size() >= 2 && line.back() == u'\n') line.pop_back();
        return !line.empty();
    }

    std::string bytes;
    int c;
    while ((c = getc_unlocked(stream_)) != EOF) {
        bytes.push_back(static_cast<char>(c));
        if (c == '\n') break;
        if (bytes.size() > kMaxLineUnits) return overLimit(line);
    }
    if (!bytes.empty()) lastLineEnded_ = bytes.back() == '\n';
    const long count = static_cast<long>(bytes.size());
    if (position_ + count > kMaxFileBytes) return overLimit(line);
    if (position_ == 0 && bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    position_ += count;
    line = fromUtf8(bytes);
    if (!finishRead(line)) return false;
    // A carriage return plus line feed is removed; a blank line keeps one line feed so that,
    // as in Unicode mode, it does not read as the end of the file.
    if (line == u"\r\n") {
        line = u"\n";
    } else if (line.ends_with(u"\r\n")) {
        line.resize(line.size() - 2);
    }
    return !line.empty();
}

// A line or file over the limits ends the reading like a read error.
bool CStdioFileEx::overLimit(Text& line) {
    failed_ = true;
    line.clear();
    return false;
}

// A read error other than the end of the file returns no partial line.
bool CStdioFileEx::finishRead(Text& line) {
    if (std::ferror(stream_)) {
        failed_ = true;
        line.clear();
        return false;
    }
    return !line.empty();
}

bool CStdioFileEx::WriteString(TextView text) {
    if (!writing_ || failed_) return false;
    if (unicode_) {
        written_.reserve(written_.size() + text.size() * 2 + 2);
        if (position_ == 0) written_.append("\xFF\xFE", 2);
        for (char16_t unit : text) {
            written_.push_back(static_cast<char>(unit & 0xFF));
            written_.push_back(static_cast<char>(unit >> 8));
        }
    } else {
        written_ += toUtf8(text);
    }
    position_ = static_cast<long>(written_.size());
    return true;
}

bool CStdioFileEx::Close() {
    if (writing_) {
        writing_ = false;
        const std::string written = std::move(written_);
        written_.clear();
        // Nothing changed: the file and its time stay as they are, even in a folder that cannot
        // be written.
        if (!failed_ && holdsExactly(target_, written)) return true;
        if (!failed_ && commit(written)) return true;
        failed_ = true;
        return false;
    }
    if (!isOpen()) return false;
    std::fclose(stream_);
    stream_ = nullptr;
    return !failed_;
}

bool CStdioFileEx::commit(const std::string& bytes) {
    std::string temp = folderOf(target_) + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    std::FILE* f = fchmod(fd, static_cast<mode_t>(newMode_)) == 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), target_.c_str()) == 0) {
        syncFolder(folderOf(target_));
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

int CStdioFileEx::RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (!it->is_regular_file(statError)) continue;
        const bool stale = isTemporaryName(name) || (isEarlierTemporaryName(name) &&
                                                     it->file_size(statError) == 0 && !statError);
        std::error_code removeError;
        if (stale && fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace vexmo
