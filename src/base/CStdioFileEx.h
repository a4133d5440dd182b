// Line-oriented text file, UTF-16LE with a byte-order mark, through which every file is read and
// written. A write is kept until Close(), which puts it in a temporary file beside the target
// (".vexmo-save-XXXXXX") that then replaces the target.
#pragma once

#include <cstdio>
#include <string>

#include "base/Text.h"

namespace vexmo {

class CStdioFileEx {
public:
    // Open flags (access bits as the usual file classes define them, plus our Unicode bit).
    static constexpr unsigned kModeRead = 0x0000;
    static constexpr unsigned kModeWrite = 0x0001;
    static constexpr unsigned kModeReadWrite = 0x0002;
    static constexpr unsigned kModeCreate = 0x1000;
    static constexpr unsigned kTypeText = 0x4000;
    static constexpr unsigned kTypeBinary = 0x8000;
    static constexpr unsigned kModeUnicode = 0x100000;
    // The two combinations the program uses.
    static constexpr unsigned kReadFlags = kModeUnicode | kModeReadWrite;
    static constexpr unsigned kCreateFlags = kModeUnicode | kModeCreate | kModeWrite;
    // How the writer's temporary files begin; six random characters follow.
    static constexpr const char* kTemporaryPrefix = ".vexmo-save-";
    // Limits of what is read: a longer line or a larger file counts as damage, so hostile input
    // cannot exhaust memory.
    static constexpr size_t kMaxLineUnits = 64 * 1024;
    static constexpr long kMaxFileBytes = 16L * 1024 * 1024;

    // Why Open failed for reading.
    enum class OpenFailure { None, Missing, Denied, NotRegular, Other };

    CStdioFileEx() = default;
    ~CStdioFileEx();  // closes; an unfinished write is committed only if nothing failed
    CStdioFileEx(const CStdioFileEx&) = delete;
    CStdioFileEx& operator=(const CStdioFileEx&) = delete;

    // False when the file cannot be opened (read mode never creates a file, and opens only
    // regular files, without blocking on a pipe or device). Unicode mode comes
    // from the Unicode flag, or for a text-mode read from a mark FF FE at the start; otherwise the
    // bytes are UTF-8. Files opened without create or write are opened for reading only.
    bool Open(const std::string& path, unsigned flags);
    // Next line without its final line feed; an empty line reads as "\n". False (and an empty
    // line) at the end of the file, after a read error, and for a line or file over the limits.
    // In Unicode mode the first two bytes are
    // skipped as the mark whatever they hold and a carriage return stays; in plain mode a carriage
    // return plus line feed is removed.
    bool ReadString(Text& line);
    // Adds the text unchanged (the caller supplies line feeds); false when not open for writing.
    bool WriteString(TextView text);
    // Closes; for a write, writes everything to a temporary file in the target's folder, syncs
    // it and renames it over the target, unless the target already holds exactly these bytes
    // (then it is left untouched, and nothing needs to be writable). False when anything failed;
    // the old file is then left as it was.
    bool Close();

    bool isOpen() const;
    OpenFailure openFailure() const { return openFailure_; }
    // Whether the last line read ended with a line feed (false for a file cut inside a line).
    bool lastLineEnded() const { return lastLineEnded_; }

    // Removes the temporary files that interrupted writes left in folder: the names the writer
    // makes (".vexmo-save-" and six characters), and empty files named as earlier versions
    // named them (a file of the program's own plus a six-character suffix); returns how many.
    static int RemoveStaleTemporaries(const std::string& folder);
    bool isUnicode() const { return unicode_; }
    const std::string& path() const { return path_; }

private:
    bool openForReading();
    bool openForWriting();
    bool readUnit(char16_t& unit);
    bool finishRead(Text& line);
    bool overLimit(Text& line);
    bool commit(const std::string& bytes);

    std::FILE* stream_ = nullptr;  // while reading
    std::string path_;
    std::string target_;  // the file a write replaces (path_ with a symbolic link followed)
    bool writing_ = false;
    unsigned newMode_ = 0;  // permission bits of the file a write makes
    bool unicode_ = false;
    bool failed_ = false;
    bool lastLineEnded_ = false;
    OpenFailure openFailure_ = OpenFailure::None;
    long position_ = 0;    // bytes read or written so far
    std::string written_;  // what a write holds until Close()
};

}  // namespace vexmo
