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

// "<name>.<ini|psf|mlf|txt>.XXXXXX": a file being written when the program stopped (the six
// characters are mkostemp's).
bool isTemporaryName(std::string_view name) {
    constexpr size_t kSuffix = 6;
    if (name.size() <= kSuffix) return false;
    const std::string_view suffix = name.substr(name.size() - kSuffix);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](unsigned char c) { return c < 0x80 && std::isalnum(c) != 0; }))
        return false;
    std::string_view body = name.substr(0, name.size() - kSuffix);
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
    return stream_ != nullptr;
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

// The text goes to a temporary file in the target's folder; Close() renames it over the target.
bool CStdioFileEx::openForWriting() {
    if (path_.empty() || path_.back() == '/') return false;
    target_ = resolveTarget(path_);
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    std::string pattern = target_ + ".XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const mode_t mode = exists ? (st.st_mode & 07777) : newFileMode();
    std::FILE* f = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    stream_ = f;
    tempPath_ = std::move(pattern);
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
    if (!isOpen() || !tempPath_.empty() || failed_) return false;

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
    if (!isOpen() || tempPath_.empty() || failed_) return false;
    std::string bytes;
    if (unicode_) {
        bytes.reserve(text.size() * 2 + 2);
        if (position_ == 0) bytes.append("\xFF\xFE", 2);
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
    } else {
        bytes = toUtf8(text);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        failed_ = true;
        return false;
    }
    written_ += bytes;
    position_ += static_cast<long>(bytes.size());
    return true;
}

bool CStdioFileEx::Close() {
    if (!isOpen()) return false;
    std::FILE* f = stream_;
    stream_ = nullptr;
    if (tempPath_.empty()) {
        std::fclose(f);
        return !failed_;
    }

    const std::string temp = std::move(tempPath_);
    tempPath_.clear();
    const std::string written = std::move(written_);
    written_.clear();
    if (!failed_ && holdsExactly(target_, written)) {
        // Nothing changed: the file and its time stay as they are.
        std::fclose(f);
        ::unlink(temp.c_str());
        return true;
    }
    bool ok = !failed_;
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), target_.c_str()) == 0) {
        syncFolder(folderOf(target_));
        return true;
    }
    ::unlink(temp.c_str());
    failed_ = true;
    return false;
}

int CStdioFileEx::RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name) || !it->is_regular_file(ec)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

}  // namespace vexmo
