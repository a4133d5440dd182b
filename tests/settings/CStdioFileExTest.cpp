/*
 * Tests CStdioFileEx, which reads and writes text files line by line. It reads UTF-16
 * little-endian files that start with a mark, or UTF-8 in plain text mode, and it writes through a
 * temporary file that replaces the target only when Close or the destructor commits. It also
 * classifies why an Open failed and ends reading at size limits. Each object must be opened before
 * ReadString or WriteString, and a write becomes visible only at the commit. The helpers below
 * share this open, read or write, close sequence so that most tests compare whole files or whole
 * line lists.
 */
#include "base/CStdioFileEx.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "TestFiles.h"

namespace vexmo {
namespace {

using test::markedUtf16;
using test::readBytes;
using test::TempDir;
using test::utf16le;
using test::writeBytes;

// Every line ReadString returns until it reports the end.
std::vector<Text> readAll(const std::string& path, unsigned flags = CStdioFileEx::kReadFlags) {
    CStdioFileEx file;
    // EXPECT rather than ASSERT because gtest's ASSERT macros return, and they can only be used in
    // a function that returns void.
    EXPECT_TRUE(file.Open(path, flags));
    std::vector<Text> lines;
    Text line;
    while (file.ReadString(line))
        lines.push_back(line);
    // ReadString clears the line when it reports the end. A blank line in the file comes back as
    // "\n", not as an empty string, so the loop never stops early on one.
    EXPECT_TRUE(line.empty());
    return lines;
}

// The result is Close's alone, because the commit happens there; each WriteString result is
// ignored.
bool writeAll(const std::string& path, const std::vector<Text>& texts) {
    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::kCreateFlags)) return false;
    for (const Text& t : texts)
        file.WriteString(t);
    return file.Close();
}

std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Sorted so that comparisons with literal vectors do not depend on the order the directory
    // lists its entries.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CStdioFileEx, WritesTheMarkOnceThenUtf16LittleEndian) {
    TempDir tmp;
    const auto path = tmp.file("a.txt");
    ASSERT_TRUE(writeAll(path, {u"ab\n", u"\u4E2D\n"}));
    // Two WriteString calls still give a single FF FE mark. U+4E2D is stored low byte first as 2D
    // 4E, and the length 12 (2 mark bytes + 5 units × 2) must be given because the literal holds
    // NUL bytes.
    EXPECT_EQ(readBytes(path), std::string("\xFF\xFE"
                                           "a\0b\0\n\0\x2D\x4E\n\0",
                                           12));
}

TEST(CStdioFileEx, RoundTripKeepsLinesAndBlankLinesReadAsLineFeed) {
    TempDir tmp;
    const auto path = tmp.file("a.txt");
    // The emoji is a surrogate pair and must come back intact. Each trailing line feed is dropped,
    // but the blank line reads as "\n".
    ASSERT_TRUE(writeAll(path, {u"[Setting]\n", u"\n", u"Key=\u4E2D\u6587 \U0001F600\n", u"x\n"}));
    EXPECT_EQ(readAll(path),
              (std::vector<Text>{u"[Setting]", u"\n", u"Key=\u4E2D\u6587 \U0001F600", u"x"}));
}

TEST(CStdioFileEx, ReadsLinesOfAnyLengthWhole) {
    TempDir tmp;
    const auto path = tmp.file("long.txt");
    // Lengths just under, at and over 128 and 256, plus long ones, check that a line is returned
    // whole wherever its end falls.
    for (size_t length : {1u, 127u, 128u, 129u, 255u, 256u, 257u, 1600u, 5000u}) {
        Text body(length, u'7');
        // A different last character makes a cut or doubled tail visible in the comparison.
        body[length - 1] = u'E';
        writeBytes(path, markedUtf16(toUtf8(body) + "\nnext\n"));
        EXPECT_EQ(readAll(path), (std::vector<Text>{body, u"next"})) << length;
    }
}

TEST(CStdioFileEx, LastLineWithoutLineFeedIsReturned) {
    TempDir tmp;
    const auto path = tmp.file("a.txt");
    writeBytes(path, markedUtf16("one\ntwo"));
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CStdioFileEx::kReadFlags));
    Text line;
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"one");
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, u"two");
    // Past the last line the end is reported and the line is cleared, not left holding "two".
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, u"");
}

TEST(CStdioFileEx, UnicodeReadingCases) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Text> lines;
    };
    // The first two bytes are dropped whether or not they are a mark, so "abc" loses 'a', which
    // fills those two bytes. In Unicode mode a carriage return stays in the line. A final single
    // byte cannot form a UTF-16 unit and is dropped.
    const Case cases[] = {
        {"first two bytes skipped even without a mark", utf16le("abc\nd\n"), {u"bc", u"d"}},
        {"carriage return kept", markedUtf16("a\r\nb\r\n"), {u"a\r", u"b\r"}},
        {"only a mark", "\xFF\xFE", {}},
        {"empty file", "", {}},
        {"dangling odd byte ignored", markedUtf16("ab") + "c", {u"ab"}},
        {"blank lines in a row", markedUtf16("\n\n\nz"), {u"\n", u"\n", u"\n", u"z"}},
    };
    TempDir tmp;
    for (const Case& c : cases) {
        // Every case reuses one file name, and writeBytes replaces its contents each time.
        const auto path = tmp.file("c.txt");
        writeBytes(path, c.bytes);
        EXPECT_EQ(readAll(path), c.lines) << c.name;
    }
}

TEST(CStdioFileEx, ReadModeNeverCreatesAndRejectsFolders) {
    TempDir tmp;
    CStdioFileEx file;
    EXPECT_FALSE(file.Open(tmp.file("missing.txt"), CStdioFileEx::kReadFlags));
    // A failed read-mode Open must not create the file.
    EXPECT_FALSE(std::filesystem::exists(tmp.file("missing.txt")));
    EXPECT_FALSE(file.Open(tmp.dir(), CStdioFileEx::kReadFlags));
    // ReadString on an object whose Open failed returns false and still clears the caller's line.
    Text line = u"stale";
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, u"");
}

// The read flags ask for read-write access; a file the user cannot write must still be read.
TEST(CStdioFileEx, ReadsAReadOnlyFile) {
    TempDir tmp;
    const auto path = tmp.file("ro.txt");
    writeBytes(path, markedUtf16("[Setting]\n"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    auto readsHeader = [&] {
        CStdioFileEx file;
        Text line;
        return file.Open(path, CStdioFileEx::kReadFlags) && file.ReadString(line) &&
               line == u"[Setting]";
    };
    // Unprivileged runs can test the read-only file directly.
    if (geteuid() != 0) {
        EXPECT_TRUE(readsHeader());
        return;
    }
    // As root every file is writable; check as an unprivileged user in a child process.
    ASSERT_EQ(chmod(tmp.dir().c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is dropped first, because after setuid the process may no longer change it.
        // Exit code 2 tells a failed user change apart from a failed read (1).
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        // _exit skips atexit handlers and stdio flushing, so the child does not run the parent's
        // test teardown or repeat its buffered output.
        _exit(readsHeader() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CStdioFileEx, PlainTextModeDetectsTheMark) {
    TempDir tmp;
    const auto path = tmp.file("p.txt");
    // Without kTypeUnicode the encoding is chosen at Open from the first bytes.
    const unsigned plainRead = CStdioFileEx::kTypeText | CStdioFileEx::kModeRead;

    writeBytes(path, markedUtf16("wide\r\nline\n"));
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, plainRead));
        EXPECT_TRUE(file.isUnicode());
    }
    // With the mark, plain mode reads like Unicode mode and keeps the carriage return in "wide\r".
    EXPECT_EQ(readAll(path, plainRead), (std::vector<Text>{u"wide\r", u"line"}));

    // Without a mark the bytes are UTF-8; a carriage return plus line feed is removed, a lone line
    // feed stays with the line, and a blank line reads as a line feed, not as the end.
    writeBytes(path, "caf\xC3\xA9\r\nnext\n\r\nend");
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, plainRead));
        EXPECT_FALSE(file.isUnicode());
    }
    EXPECT_EQ(readAll(path, plainRead),
              (std::vector<Text>{u"caf\u00E9", u"next\n", u"\n", u"end"}));
}

TEST(CStdioFileEx, PlainTextModeWritesUtf8WithoutMark) {
    TempDir tmp;
    const auto path = tmp.file("p.txt");
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(
        path, CStdioFileEx::kTypeText | CStdioFileEx::kModeCreate | CStdioFileEx::kModeWrite));
    EXPECT_FALSE(file.isUnicode());
    EXPECT_TRUE(file.WriteString(u"\u4E2D\n"));
    EXPECT_TRUE(file.Close());
    // U+4E2D encodes in UTF-8 as E4 B8 AD, and no FF FE mark comes before it.
    EXPECT_EQ(readBytes(path), "\xE4\xB8\xAD\n");
}

TEST(CStdioFileEx, ReplaceKeepsPermissionsAndLeavesNoTemporaryFile) {
    TempDir tmp;
    const auto path = tmp.file("config.ini");
    writeBytes(path, "old");
    // A mode other than the usual default shows that the replacement copies the old file's
    // permissions.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CStdioFileEx::kCreateFlags));
    ASSERT_TRUE(file.WriteString(u"new\n"));
    EXPECT_EQ(readBytes(path), "old");  // nothing visible before the commit
    EXPECT_TRUE(file.Close());

    EXPECT_EQ(readBytes(path), markedUtf16("new\n"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type bits from st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Only the target is left, so the temporary file was renamed into place rather than left
    // behind.
    EXPECT_EQ(folderEntries(tmp.dir()), std::vector<std::string>{"config.ini"});
}

TEST(CStdioFileEx, DestructorCommitsAnUnclosedWrite) {
    TempDir tmp;
    const auto path = tmp.file("a.txt");
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CStdioFileEx::kCreateFlags));
        // No Close here: leaving the scope must commit the write on its own.
        file.WriteString(u"x");
    }
    EXPECT_EQ(readBytes(path), markedUtf16("x"));
}

TEST(CStdioFileEx, WritingThroughALinkReplacesTheLinkedFile) {
    TempDir tmp;
    const auto real = tmp.file("real.ini");
    const auto link = tmp.file("link.ini");
    writeBytes(real, "old");
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(writeAll(link, {u"n"}));
    // The link itself stays a link; the file it points to gets the new bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(real), markedUtf16("n"));
}

TEST(CStdioFileEx, MissingFolderFailsToOpenForWriting) {
    TempDir tmp;
    const auto path = tmp.file("no/such/folder/a.txt");
    CStdioFileEx file;
    EXPECT_FALSE(file.Open(path, CStdioFileEx::kCreateFlags));
    // After a failed Open, both writing and closing report failure.
    EXPECT_FALSE(file.WriteString(u"x"));
    EXPECT_FALSE(file.Close());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A write that fails part-way (the file size limit here, as a full disk would) keeps the old
// bytes, removes the temporary file and makes Close() report it; the destructor does not commit.
TEST(CStdioFileEx, FailedWriteLeavesTheOldFileIntact) {
    TempDir tmp;
    const auto path = tmp.file("profile.psf");
    writeBytes(path, "old bytes");
    const Text big(20000, u'A');

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, going past the size limit makes the write fail with an error instead
    // of ending the process.
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 20000 characters take 40002 bytes with the mark, far over the 1000-byte limit.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Starts true so that only a Close reporting failure passes the check below.
    bool closed = true;
    {
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, CStdioFileEx::kCreateFlags));
        file.WriteString(big);
        closed = file.Close();
    }
    {
        CStdioFileEx file;  // destroyed without Close(): its commit fails the same way
        ASSERT_TRUE(file.Open(path, CStdioFileEx::kCreateFlags));
        file.WriteString(big);
    }
    // The limit and signal handler are restored before the checks so that readBytes and later
    // tests run without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(closed);
    EXPECT_EQ(readBytes(path), "old bytes");
    EXPECT_EQ(folderEntries(tmp.dir()), std::vector<std::string>{"profile.psf"});
}

}  // namespace
}  // namespace vexmo

namespace vexmo {
namespace {

// Only regular files are read; a pipe or device in a file's place fails at once instead of
// hanging or feeding bytes without end, and the reason tells a missing file from the others.
TEST(CStdioFileEx, OpensOnlyRegularFilesWithoutBlocking) {
    TempDir tmp;
    ASSERT_EQ(mkfifo(tmp.file("fifo").c_str(), 0600), 0);
    // /dev/zero is a character device that would yield zero bytes forever; the link puts it in a
    // file's place.
    std::filesystem::create_symlink("/dev/zero", tmp.file("zero"));
    std::filesystem::create_directory(tmp.file("folder"));
    using Failure = CStdioFileEx::OpenFailure;
    const std::pair<std::string, Failure> cases[] = {
        {tmp.file("fifo"), Failure::NotRegular},       {tmp.file("zero"), Failure::NotRegular},
        {tmp.file("folder"), Failure::NotRegular},     {tmp.file("missing"), Failure::Missing},
        {tmp.file("missing/below"), Failure::Missing},
    };
    for (const auto& [path, failure] : cases) {
        // Each path is tried in Unicode read mode and in plain text mode.
        for (unsigned flags : {CStdioFileEx::kReadFlags, CStdioFileEx::kTypeText}) {
            CStdioFileEx file;
            EXPECT_FALSE(file.Open(path, flags)) << path;
            EXPECT_EQ(file.openFailure(), failure) << path;
        }
    }
    if (geteuid() != 0) {  // the superuser reads any file
        writeBytes(tmp.file("locked"), markedUtf16("x\n"));
        // Mode 0 denies the owner too, so the failure is Denied, not Missing.
        ASSERT_EQ(chmod(tmp.file("locked").c_str(), 0), 0);
        CStdioFileEx file;
        EXPECT_FALSE(file.Open(tmp.file("locked"), CStdioFileEx::kReadFlags));
        EXPECT_EQ(file.openFailure(), Failure::Denied);
    }
}

// A line over 64 Ki characters or a file over 16 MiB ends the reading as damage, in both modes.
TEST(CStdioFileEx, LinesAndFilesOverTheLimitsReadAsDamage) {
    TempDir tmp;
    const std::string longLine(CStdioFileEx::kMaxLineUnits + 1, 'x');
    // One unit over the limit versus exactly at it. Over the limit only "first" is read and Close
    // reports damage; at the limit all three lines are read.
    const std::string longestLine(CStdioFileEx::kMaxLineUnits, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        unsigned flags;
        size_t linesBeforeTheEnd;
        bool damaged;
    };
    const Case cases[] = {
        {"long line, UTF-16", markedUtf16("first\n" + longLine + "\nlast\n"),
         CStdioFileEx::kReadFlags, 1, true},
        {"long line, UTF-8", "first\n" + longLine + "\nlast\n", CStdioFileEx::kTypeText, 1, true},
        {"longest line, UTF-16", markedUtf16("first\n" + longestLine + "\nlast\n"),
         CStdioFileEx::kReadFlags, 3, false},
        {"longest line, UTF-8", "first\n" + longestLine + "\nlast\n", CStdioFileEx::kTypeText, 3,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(tmp.file("f"), c.bytes);
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(tmp.file("f"), c.flags));
        size_t lines = 0;
        Text line;
        while (file.ReadString(line))
            ++lines;
        EXPECT_EQ(lines, c.linesBeforeTheEnd);
        EXPECT_TRUE(line.empty());
        // Damage found while reading is reported through Close's result.
        EXPECT_EQ(file.Close(), !c.damaged);
    }
    // A huge file (sparse, so the test stays small on disk) reads nothing.
    writeBytes(tmp.file("huge"), markedUtf16("[Setting]\n"));
    // The size is checked before any line is read, so even the valid header at the start is not
    // returned.
    std::filesystem::resize_file(tmp.file("huge"), CStdioFileEx::kMaxFileBytes + 2);
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(tmp.file("huge"), CStdioFileEx::kReadFlags));
    Text line;
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_FALSE(file.Close());
}

TEST(CStdioFileEx, TellsWhetherTheLastLineEnded) {
    TempDir tmp;
    for (const auto& [text, ended] : {std::pair{"one\ntwo\n", true}, {"one\ntwo", false}}) {
        writeBytes(tmp.file("f"), markedUtf16(text));
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(tmp.file("f"), CStdioFileEx::kReadFlags));
        Text line;
        while (file.ReadString(line)) {
        }
        // Reading until the end still tells whether the final line had its own line feed.
        EXPECT_EQ(file.lastLineEnded(), ended) << text;
    }
}

// Writing the bytes a file already holds leaves it alone: same inode, no temporary file.
TEST(CStdioFileEx, WritingTheSameBytesLeavesTheFileUntouched) {
    TempDir tmp;
    const auto path = tmp.file("default0.psf");
    ASSERT_TRUE(writeAll(path, {u"[Setting]\n", u"a=1\n"}));
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    // The same bytes written in one call instead of two: the comparison is of bytes, not of calls.
    ASSERT_TRUE(writeAll(path, {u"[Setting]\na=1\n"}));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // An unchanged inode shows that no temporary file was renamed over the target.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folderEntries(tmp.dir()), std::vector<std::string>{"default0.psf"});

    ASSERT_TRUE(writeAll(path, {u"[Setting]\na=2\n"}));
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Changed bytes give a new inode, because the replacement is a different file renamed into
    // place.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(readBytes(path), markedUtf16("[Setting]\na=2\n"));
}

// A write that changes nothing succeeds without writing, so an unchanged file in a folder that
// cannot be written is no failure; a changed one is.
TEST(CStdioFileEx, UnchangedFilesNeedNoWritableFolder) {
    TempDir tmp;
    ASSERT_TRUE(writeAll(tmp.file("a.ini"), {u"same\n"}));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = saved;
    // A limit of 0 makes any byte written fail. The unchanged write can therefore succeed only by
    // writing nothing, while the changed one must fail.
    full.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool same = writeAll(tmp.file("a.ini"), {u"same\n"});
    const bool changed = writeAll(tmp.file("a.ini"), {u"changed\n"});
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_TRUE(same);
    EXPECT_FALSE(changed);
    // The failed changed write keeps the old contents and leaves no temporary file.
    EXPECT_EQ(readBytes(tmp.file("a.ini")), markedUtf16("same\n"));
    EXPECT_EQ(folderEntries(tmp.dir()), std::vector<std::string>{"a.ini"});
}

// The writer names its temporary files with a marker of its own, so a start removes those and
// nothing a user may have made: copies named like the program's files stay, and of the names
// earlier versions gave their temporary files only empty ones, which hold nothing, go.
TEST(CStdioFileEx, RemovesOnlyTheTemporariesTheWriterMakes) {
    TempDir tmp;
    // Fixes the prefix so that a changed prefix, which would leave earlier temporaries behind,
    // fails here.
    ASSERT_EQ(std::string(CStdioFileEx::kTemporaryPrefix), ".vexmo-save-");
    // The prefix followed by exactly six characters names one of the writer's temporaries and is
    // removed even though it holds bytes.
    writeBytes(tmp.file(".vexmo-save-Q1w2E3"), "left by a kill");
    for (const char* name : {"default0.psf.backup", "config.ini.before", "notes.txt.backup",
                             "MacroLibraryFile.mlf.copy01", "default4.psf.ZZZZZZ", "config.ini",
                             "default0.psf", "config.ini.damaged-20260101-101010",
                             ".vexmo-save-abc", ".vexmo-save-a1b2c3d", "x.vexmo-save-a1b2c3"}) {
        writeBytes(tmp.file(name), "the user's");
    }
    for (const char* name : {"default3.psf.Ab12Cd", "Lan_EN.txt.q9Q9q9", "photo.jpg.a1B2c3"})
        writeBytes(tmp.file(name), "");
    std::filesystem::create_directory(tmp.file(".vexmo-save-D1r2c3"));

    EXPECT_EQ(CStdioFileEx::RemoveStaleTemporaries(tmp.dir()), 3);
    EXPECT_EQ(
        folderEntries(tmp.dir()),
        (std::vector<std::string>{".vexmo-save-D1r2c3", ".vexmo-save-a1b2c3d", ".vexmo-save-abc",
                                  "MacroLibraryFile.mlf.copy01", "config.ini", "config.ini.before",
                                  "config.ini.damaged-20260101-101010", "default0.psf",
                                  "default0.psf.backup", "default4.psf.ZZZZZZ", "notes.txt.backup",
                                  "photo.jpg.a1B2c3", "x.vexmo-save-a1b2c3"}));
    // A folder that does not exist removes nothing and returns 0.
    EXPECT_EQ(CStdioFileEx::RemoveStaleTemporaries(tmp.file("missing")), 0);
}

}  // namespace
}  // namespace vexmo
