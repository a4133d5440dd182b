/*
 * Tests for reading and writing the macro library file, a UTF-16LE text file of header lines
 * followed by one fixed-length block of lines per used slot. Some tests build a library, write it,
 * and compare the bytes with a golden file or with a second write. Others take a file the writer
 * produced, change single lines with the byte and line helpers, and check what the reader keeps
 * and what it reports. Each test works in its own temporary directory, which is made in SetUp and
 * removed in TearDown.
 */
#include "macros/MacroLibraryFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace vexmo {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<Text>;

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts the FF FE byte-order mark first, then each UTF-16 unit with its low byte first. For
// example, u'A' (0x41) becomes the bytes 41 00.
std::string utf16le(TextView text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// The file's lines without their line feeds (the byte-order mark skipped).
Lines linesOf(const std::string& bytes) {
    Text text;
    // Starts at byte 2, past the byte-order mark. Bytes are paired low byte first, and an odd
    // trailing byte is dropped because i + 1 must be in range.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    Lines lines;
    size_t start = 0;
    // Splits on line feeds only, so carriage returns stay in the lines. A trailing line feed gives
    // no empty last line.
    for (size_t lf; (lf = text.find(u'\n', start)) != Text::npos; start = lf + 1) {
        lines.push_back(text.substr(start, lf - start));
    }
    // Keeps a last line that has no line feed after it.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Puts end after every line, the last one included, the same way the writer ends its lines.
// Passing u"\r\n" gives every line a carriage return.
Text joined(const Lines& lines, TextView end = u"\n") {
    Text text;
    for (const Text& line : lines)
        text += line + Text(end);
    return text;
}

// One used slot as the file sees it.
using SlotContent =
    std::tuple<int, int, int, int, std::string, int32_t, int32_t, bool, MacroRecord>;

// Turns each used slot into its location, UTF-8 name, folder fields, whether it has a macro, and
// the macro or a default record. Two libraries compare equal only when their slots match in the
// order ForEachUsedSlot visits them.
std::vector<SlotContent> contentOf(const MacroLibrary& library) {
    std::vector<SlotContent> slots;
    library.ForEachUsedSlot([&](const MacroLocation& l, const MacroItem& item) {
        slots.emplace_back(l.stage, l.stage0Index, l.stage1Index, l.stage2Index, toUtf8(item.name),
                           item.isFolder, item.folderIsOpen, item.macro != nullptr,
                           item.macro ? *item.macro : MacroRecord{});
    });
    return slots;
}

std::vector<std::string> namesOf(const MacroLibrary& library) {
    std::vector<std::string> names;
    library.ForEachUsedSlot(
        [&](const MacroLocation&, const MacroItem& item) { names.push_back(toUtf8(item.name)); });
    return names;
}

class MacroLibraryFileTest : public ::testing::Test {
protected:
    // The directory name holds the process id and the test name, so runs and tests do not share
    // files. It is removed first in case an earlier run left it behind.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vexmo-macros-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "MacroLibraryFile.mlf").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // std::ofstream truncates by default, so the file holds exactly these bytes.
    void writeRaw(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    void writeLines(const Lines& lines) { writeRaw(utf16le(joined(lines))); }

    // The documented example: root folder F (closed) holding macro M, a press of A, key 3.
    static void buildExample(MacroLibrary& library) {
        // With the counter at 3, the new macro gets key 3 and the counter moves to 4, as the first
        // test asserts.
        library.setNextKeyIndex(3);
        MacroLocation sel;
        // sel now points at F, so the next AddMacro puts M inside F; the reading test finds it at
        // level1(0, 0).
        ASSERT_EQ(library.AddFolder(u"F", sel), 0);
        ASSERT_EQ(library.AddMacro(u"M", sel), 0);
        MacroRecord& m = *library.ItemAt(sel)->macro;
        m.InsertAction(0, MacroAction::key(0x41, false));
        m.commandActionNum = 1;
    }

    // Two root macros A and B as the writer writes them: A in lines 3..12, B in lines 13..22.
    Lines twoMacroLines() {
        MacroLibrary library;
        MacroLocation sel;
        library.AddMacro(u"A", sel);
        // sel is reset so that B is added the same way as A, at the root.
        sel = {};
        library.AddMacro(u"B", sel);
        EXPECT_EQ(WriteMacroLibraryFile(path, library, MacroLocation::none()),
                  MacroLibraryWrite::Written);
        return linesOf(readBytes(path));
    }

    // Three root macros A, B and C: B's block is lines 13..22.
    Lines threeMacroLines() {
        MacroLibrary library;
        // The keys come out as 1, 2 and 3, in the order of the names.
        for (const char16_t* name : {u"A", u"B", u"C"}) {
            MacroLocation sel;
            library.AddMacro(name, sel);
        }
        EXPECT_EQ(WriteMacroLibraryFile(path, library, MacroLocation::none()),
                  MacroLibraryWrite::Written);
        return linesOf(readBytes(path));
    }

    fs::path dir;
    std::string path;
    // This is the golden file that buildExample's library must write to, byte for byte.
    const std::string golden = VEXMO_TEST_DATA "/macros/FolderWithMacro.mlf";
};

TEST_F(MacroLibraryFileTest, WritesTheExampleByteForByte) {
    MacroLibrary library;
    buildExample(library);
    ASSERT_EQ(library.nextKeyIndex(), 4u);
    ASSERT_EQ(WriteMacroLibraryFile(path, library, MacroLocation::none()),
              MacroLibraryWrite::Written);
    // The writer must reproduce the golden file byte for byte, not only something equivalent to
    // it.
    EXPECT_EQ(readBytes(path), readBytes(golden));
}

TEST_F(MacroLibraryFileTest, ReadsTheExample) {
    MacroLibrary library;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(golden, library);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.nextKeyIndex, 4u);
    EXPECT_EQ(library.nextKeyIndex(), 4u);
    // The golden file was written with no selection.
    EXPECT_EQ(result.selected, MacroLocation::none());

    MacroLibrary expected;
    buildExample(expected);
    EXPECT_EQ(contentOf(library), contentOf(expected));
    EXPECT_EQ(library.VisibleRowCount(), 1);  // F is closed
}

// Three billion does not fit in an int32, so this shows the counter still reads back unchanged.
TEST_F(MacroLibraryFileTest, RoundTripKeepsEveryPositionAndField) {
    MacroLibrary library;
    library.setNextKeyIndex(3000000000u);  // written with "%d", read back the same
    auto record = [](uint32_t key, uint8_t loopType, uint8_t loopNum) {
        auto r = std::make_unique<MacroRecord>();
        r->macroKeyIndex = key;
        r->loopType = loopType;
        r->loopNum = loopNum;
        return r;
    };
    auto full = record(7, 4, 255);
    // Every action slot gets a distinct raw value, so a shifted or lost action would show up.
    for (size_t i = 0; i < MacroRecord::kMaxActions; ++i) {
        full->InsertAction(i, MacroAction::fromRaw(static_cast<uint32_t>(i * 0x01020305u + 0x80)));
    }
    full->commandActionNum = 50;
    // The name holds an '=' and a non-ASCII character, and both must survive the name line.
    library.SetMacroItem(MacroLocation::root(0), u"a=b \u5B8F", std::move(full));
    library.SetFolderItem(MacroLocation::root(4), u"open", 1);
    // A folder-open value other than 0 or 1 is kept as it is, as the read-back check shows.
    library.SetFolderItem(MacroLocation::root(59), u"odd flag", 5);
    library.SetFolderItem(MacroLocation::level1(4, 2), u"sub", 1);
    // These items sit under a folder, under empty slots, and under a macro. Their positions must
    // be kept whatever their parents are.
    library.SetMacroItem(MacroLocation::level2(4, 2, 59), u"deep", record(9, 1, 3));
    library.SetMacroItem(MacroLocation::level2(59, 59, 0), u"under nothing", record(11, 2, 1));
    library.SetMacroItem(MacroLocation::level1(0, 1), u"under a macro", record(10, 2, 1));

    ASSERT_EQ(WriteMacroLibraryFile(path, library, MacroLocation::level2(4, 2, 59)),
              MacroLibraryWrite::Written);
    const std::string first = readBytes(path);

    MacroLibrary back;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, back);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.selected, MacroLocation::level2(4, 2, 59));
    EXPECT_EQ(back.nextKeyIndex(), 3000000000u);
    // A record's name is its item's name when read.
    library.ItemAt(MacroLocation::root(0))->macro->name = u"a=b \u5B8F";
    for (const auto& l : {MacroLocation::level2(4, 2, 59), MacroLocation::level2(59, 59, 0),
                          MacroLocation::level1(0, 1)}) {
        library.ItemAt(l)->macro->name = library.ItemAt(l)->name;
    }
    EXPECT_EQ(contentOf(back), contentOf(library));
    EXPECT_EQ(back.ItemAt(MacroLocation::root(4))->folderIsOpen, 1);
    EXPECT_EQ(back.ItemAt(MacroLocation::root(59))->folderIsOpen, 5);

    ASSERT_EQ(WriteMacroLibraryFile(path, back, MacroLocation::level2(4, 2, 59)),
              MacroLibraryWrite::Written);
    // Writing the library that was read back gives the same bytes as the first write.
    EXPECT_EQ(readBytes(path), first);
}

TEST_F(MacroLibraryFileTest, EmptyLibraryIsThreeLines) {
    MacroLibrary empty;
    empty.setNextKeyIndex(17);
    // The selection's four numbers go into the third line as they are.
    ASSERT_EQ(WriteMacroLibraryFile(path, empty, {1, 2, 3, 4}), MacroLibraryWrite::Written);
    EXPECT_EQ(readBytes(path),
              utf16le(u"[MacroLibrary]\nMacroKeyIndex=17\n"
                      u"Select Locaton:stage=1;stage0Index=2;stage1Index=3;stage2Index=4;\n"));

    MacroLibrary library;  // starts with an item and the counter at 1
    MacroLocation sel;
    library.AddMacro(u"old", sel);
    // Reading replaces the existing item rather than adding to it.
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(library.VisibleRowCount(), 0);
    EXPECT_EQ(library.nextKeyIndex(), 17u);
    // A stage-1 selection keeps only the first two indexes, so the 4 is dropped.
    EXPECT_EQ(result.selected, MacroLocation::level1(2, 3));
}

TEST_F(MacroLibraryFileTest, ReadingIsPositional) {
    Lines lines = linesOf(readBytes(golden));
    // This is F's folder-open line; setting it to 1 makes M visible.
    lines[6] = u"MacroItemFolderIsOpen=1";
    lines[12] = u"\tSomethingElse=7";               // in place of MacroKeyLoopType
    lines[13] = u"\t\t\tMacroKeyLoopNum=  +42xyz";  // C-style decimal conversion
    lines[8] = u"where: a=1;b=0;c=0;d=0";           // location keys are not looked at
    // The prefix "\tAllAction=" is 11 units and one action is 8 units. Taking substr(19) therefore
    // replaces only the first action's characters and keeps the rest.
    lines[16] = u"\tAllAction=4 zz-1ab" + lines[16].substr(19);
    writeLines(lines);

    MacroLibrary library;
    EXPECT_TRUE(ReadMacroLibraryFile(path, library).success);
    const MacroRecord& m = *library.ItemAt(MacroLocation::level1(0, 0))->macro;
    EXPECT_EQ(m.loopType, 7);
    EXPECT_EQ(m.loopNum, 42);
    // Each hex pair converts on its own: "4 " is 4, "zz" 0, "-1" wraps to 0xFF.
    EXPECT_EQ(m.actions[0], (MacroAction{0x04, 0x00, 0xFF, 0xAB}));
    EXPECT_EQ(library.VisibleRowCount(), 2);  // F open now
}

TEST_F(MacroLibraryFileTest, ABlockForATakenSlotGoesToTheRowsFirstFreeSlot) {
    Lines lines = threeMacroLines();
    // B's block claims slot 0, which A already holds. B goes to root(1), the first free slot, and
    // keeps its key 2. The read counts as a move, not a loss.
    lines[14] =
        u"MacroItemLocation:stage=0;stage0Index=0;stage1Index=0;stage2Index=0;";  // B at A's
    // C is moved out of the way to slot 3 so that slot 1 is free for B.
    lines[24] = u"MacroItemLocation:stage=0;stage0Index=3;stage1Index=0;stage2Index=0;";  // C at 3
    writeLines(lines);
    MacroLibrary library;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
    EXPECT_FALSE(result.success);  // not where the file put it
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(result.movedItems, 1);
    EXPECT_EQ(library.ItemAt(MacroLocation::root(0))->name, u"A");
    EXPECT_EQ(library.ItemAt(MacroLocation::root(1))->name, u"B");
    EXPECT_EQ(library.ItemAt(MacroLocation::root(1))->macro->macroKeyIndex, 2u);
    EXPECT_EQ(library.ItemAt(MacroLocation::root(3))->name, u"C");
}

TEST_F(MacroLibraryFileTest, ABlockForAFullRowIsLeftOutAndCounted) {
    MacroLibrary full;
    // Every root slot is filled, so the extra block can go nowhere.
    for (int i = 0; i < MacroLocation::kSlots; ++i) {
        MacroLocation sel;
        full.AddFolder(u"F" + formatDec(i), sel);
    }
    ASSERT_EQ(WriteMacroLibraryFile(path, full, MacroLocation::none()), MacroLibraryWrite::Written);
    Lines lines = linesOf(readBytes(path));
    // One more root folder, for a taken slot of the full row.
    for (const char16_t* line :
         {u"++++++++MacroItemName=extra",
          u"MacroItemLocation:stage=0;stage0Index=7;stage1Index=0;stage2Index=0;",
          u"MacroItemIsFolder=1", u"MacroItemFolderIsOpen=0"})
        lines.push_back(line);
    writeLines(lines);
    MacroLibrary library;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.droppedBlocks, 1);
    EXPECT_EQ(result.items, MacroLocation::kSlots);
}

TEST_F(MacroLibraryFileTest, AMalformedBlockIsLeftOutAndTheBlocksAfterItAreRead) {
    struct Case {
        const char* what;
        size_t line;  // line of B's block (lines 13..22) to replace
        Text text;
    };
    // These are the action characters of a full macro, kMaxActions times 8 of them; the two length
    // cases use one fewer and one more.
    const Text actions(MacroRecord::kMaxActions * 8, u'0');
    const Case cases[] = {
        {"name line without '='", 13, u"++++++++MacroItemName"},
        {"nothing after '='", 13, u"++++++++MacroItemName="},
        {"an empty line", 13, u""},
        {"location with three '='", 14, u"MacroItemLocation:stage=0;stage0Index=1;stage1Index=0;"},
        {"location ending in '='", 14, u"stage=0;stage0Index=1;stage1Index=0;stage2Index="},
        {"stage outside the tree", 14, u"L:stage=3;stage0Index=1;stage1Index=0;stage2Index=0;"},
        {"stage -1 for an item", 14, u"L:stage=-1;stage0Index=1;stage1Index=0;stage2Index=0;"},
        {"index past the row", 14, u"L:stage=1;stage0Index=1;stage1Index=60;stage2Index=0;"},
        {"negative index", 14, u"L:stage=2;stage0Index=1;stage1Index=0;stage2Index=-1;"},
        {"index wrapping to a slot", 14,
         u"L:stage=0;stage0Index=4294967297;stage1Index=0;stage2Index=0;"},
        {"folder flag without value", 15, u"MacroItemIsFolder="},
        {"more actions than a macro holds", 20, u"MacroActionNum=201"},
        {"negative action count", 20, u"MacroActionNum=-1"},
        {"1599 action characters", 22, u"AllAction=" + actions.substr(1)},
        {"1601 action characters", 22, u"AllAction=" + actions + u"0"},
        {"a name line in place of a block's line", 22, u"++++++++MacroItemName=B2"},
    };
    const Lines base = threeMacroLines();
    // The file has 3 header lines and three blocks of 10 lines each.
    ASSERT_EQ(base.size(), 33u);
    // Each case damages one line of B's block. A before it and C after it must still be read, and
    // C must keep root(2) and key 3, so dropping B shifts nothing.
    for (const Case& c : cases) {
        Lines lines = base;
        lines[c.line] = c.text;
        writeLines(lines);
        MacroLibrary library;
        const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_FALSE(result.complete()) << c.what;
        EXPECT_GE(result.droppedBlocks, 1) << c.what;
        const std::vector<std::string> names = namesOf(library);
        ASSERT_FALSE(names.empty()) << c.what;
        EXPECT_EQ(names.front(), "A") << c.what;
        EXPECT_EQ(names.back(), "C") << c.what;
        EXPECT_EQ(library.ItemAt(MacroLocation::root(2))->macro->macroKeyIndex, 3u) << c.what;
    }
}

// A name with a line break, as files written before names were cleaned hold them, splits its
// block: every item before and after it, on every level, is still read.
TEST_F(MacroLibraryFileTest, ALineBreakInANameLosesOnlyThatItem) {
    MacroLibrary library;
    MacroLocation sel;
    library.AddMacro(u"before", sel);
    MacroLocation folder;
    library.AddFolder(u"Games", folder);
    MacroLocation inner = folder;
    library.AddFolder(u"Shooter", inner);
    for (const char16_t* name : {u"Burst", u"broken", u"Reload"}) {
        MacroLocation at = inner;
        library.AddMacro(name, at);
    }
    sel = {};
    library.AddMacro(u"after", sel);
    ASSERT_EQ(WriteMacroLibraryFile(path, library, MacroLocation::none()),
              MacroLibraryWrite::Written);
    Lines lines = linesOf(readBytes(path));
    // The level-2 name line of "broken" gets a line feed, which turns its block into one line too
    // many.
    for (Text& line : lines) {
        if (line == u"\t\t++++++++MacroItemName=broken")
            line = u"\t\t++++++++MacroItemName=two\nlines";
    }
    writeRaw(utf16le(joined(lines)));

    MacroLibrary back;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, back);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.droppedBlocks, 1);
    EXPECT_GT(result.skippedLines, 0);
    // The check below shows that Reload keeps slot 2 after the lost item at slot 1.
    EXPECT_EQ(namesOf(back),
              (std::vector<std::string>{"before", "Games", "after", "Shooter", "Burst", "Reload"}));
    EXPECT_EQ(back.ItemAt(MacroLocation::level2(1, 0, 2))->name, u"Reload");
}

TEST_F(MacroLibraryFileTest, ALocationIgnoresIndexesBelowItsLevel) {
    Lines lines = twoMacroLines();
    // A stage-0 location uses only stage0Index. The out-of-range 99 and -4 below it are not
    // errors.
    lines[14] = u"MacroItemLocation:stage=0;stage0Index=5;stage1Index=99;stage2Index=-4;";
    writeLines(lines);
    MacroLibrary library;
    EXPECT_TRUE(ReadMacroLibraryFile(path, library).success);
    EXPECT_EQ(library.ItemAt(MacroLocation::root(5))->name, u"B");
}

TEST_F(MacroLibraryFileTest, ATruncatedFileKeepsTheCompleteBlocks) {
    for (size_t keep = 14; keep < 23; ++keep) {
        Lines lines = twoMacroLines();
        lines.resize(keep);
        writeLines(lines);
        MacroLibrary library;
        EXPECT_FALSE(ReadMacroLibraryFile(path, library).success) << keep;
        EXPECT_EQ(namesOf(library), (std::vector<std::string>{"A"})) << keep;
    }
}

TEST_F(MacroLibraryFileTest, ABadHeaderIsDamageButTheBlocksAreStillRead) {
    const Lines base = twoMacroLines();
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> kept;
    };
    // Each copy breaks a single header line; both blocks must still be read, yet the read still
    // fails.
    Lines lowerCase = base, noKey = base, badSelect = base;
    lowerCase[0] = u"[macrolibrary]";
    noKey[1] = u"MacroKeyIndex";
    badSelect[2] = u"Select Locaton:stage=-1;stage0Index=0;stage1Index=0";
    const std::vector<std::string> both = {"A", "B"};
    const Case cases[] = {
        // Every line keeps its carriage return: the actions lines are one character too long.
        {"carriage returns", utf16le(joined(base, u"\r\n")), {}},
        {"first line", utf16le(joined(lowerCase)), both},
        {"key index line", utf16le(joined(noKey)), both},
        {"location line", utf16le(joined(badSelect)), both},
        {"an empty file", "", {}},
        {"no byte-order mark", utf16le(joined(base)).substr(2), both},
    };
    for (const Case& c : cases) {
        writeRaw(c.bytes);
        MacroLibrary library;
        MacroLocation sel;
        // The library holds "old" so the test can show whether it was replaced.
        library.AddMacro(u"old", sel);
        const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
        EXPECT_FALSE(result.success) << c.what;
        EXPECT_FALSE(result.complete()) << c.what;
        EXPECT_EQ(namesOf(library), c.kept) << c.what;
        EXPECT_EQ(result.selected, MacroLocation::none()) << c.what;
    }
}

TEST_F(MacroLibraryFileTest, AFileOverTheSizeLimitIsDamage) {
    std::string bytes = utf16le(joined(twoMacroLines()));
    // The file is padded with zero bytes to two bytes over the limit. It is opened, but the read
    // stops short.
    bytes.resize(static_cast<size_t>(CStdioFileEx::kMaxFileBytes) + 2, '\0');
    writeRaw(bytes);
    MacroLibrary library;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.cutShort);
    EXPECT_FALSE(result.complete());
}

TEST_F(MacroLibraryFileTest, ASelectedLocationOutsideTheTreeIsNone) {
    Lines lines = twoMacroLines();
    // The line is well formed but lies outside the tree. The selection becomes none, yet the read
    // still succeeds, unlike the malformed location line above.
    lines[2] = u"Select Locaton:stage=7;stage0Index=0;stage1Index=0;stage2Index=0;";
    writeLines(lines);
    MacroLibrary library;
    const MacroLibraryReadResult result = ReadMacroLibraryFile(path, library);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.selected, MacroLocation::none());
    EXPECT_EQ(namesOf(library), (std::vector<std::string>{"A", "B"}));
}

TEST_F(MacroLibraryFileTest, AMissingFileLeavesTheLibraryAsItWas) {
    MacroLibrary library;
    MacroLocation sel;
    library.AddMacro(u"kept", sel);
    const MacroLibraryReadResult result =
        ReadMacroLibraryFile((dir / "missing.mlf").string(), library);
    EXPECT_FALSE(result.success);
    // The counter stays where AddMacro left it: it started at 1 and is now 2 after the one macro.
    EXPECT_EQ(result.nextKeyIndex, 2u);
    EXPECT_EQ(namesOf(library), (std::vector<std::string>{"kept"}));
}

TEST_F(MacroLibraryFileTest, NewMacrosNeverReuseAKeyOfTheFile) {
    struct Case {
        const char16_t* counter;
        uint32_t expected;
    };
    const Case cases[] = {
        {u"MacroKeyIndex=1", 3}, {u"MacroKeyIndex=abc", 3}, {u"MacroKeyIndex=40", 40}};
    for (const Case& c : cases) {
        Lines lines = twoMacroLines();  // keys 1 and 2
        lines[1] = c.counter;
        writeLines(lines);
        MacroLibrary library;
        EXPECT_EQ(ReadMacroLibraryFile(path, library).nextKeyIndex, c.expected);
        EXPECT_EQ(library.nextKeyIndex(), c.expected);
    }
    // With no macros, a counter of 0 becomes 1.
    writeLines({u"[MacroLibrary]", u"MacroKeyIndex=0",
                u"Select Locaton:stage=-1;stage0Index=0;stage1Index=0;stage2Index=0;"});
    MacroLibrary library;
    EXPECT_EQ(ReadMacroLibraryFile(path, library).nextKeyIndex, 1u);
}

TEST_F(MacroLibraryFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    MacroLibrary library;
    buildExample(library);
    EXPECT_EQ(WriteMacroLibraryFile((dir / "no/such/folder.mlf").string(), library,
                                    MacroLocation::none()),
              MacroLibraryWrite::Failed);
    fs::copy_file(golden, path, fs::copy_options::overwrite_existing);
    // Only the directory is made read-only, not the file. The write must fail and leave the golden
    // copy untouched.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    MacroLibrary empty;
    const bool written =
        WriteMacroLibraryFile(path, empty, MacroLocation::none()) == MacroLibraryWrite::Written;
    // Permissions are restored before anything is checked, so that TearDown can remove the
    // directory.
    fs::permissions(dir, fs::perms::owner_all);
    // Root ignores directory permissions, so the write may succeed there.
    if (geteuid() != 0) {
        EXPECT_FALSE(written);
        EXPECT_EQ(readBytes(path), readBytes(golden));
    }
}

// Every character that could split or corrupt a line reaches the file as a space, whatever the
// library holds, so the file (the library's own and each export) reads back whole.
TEST_F(MacroLibraryFileTest, NoNameSplitsItsLine) {
    MacroLibrary library;
    MacroLocation folder;
    library.AddFolder(u"F", folder);
    int added = 0;
    std::vector<char16_t> breaking;
    // The list holds C0 controls (0 to 0x1F) and DEL with the C1 controls (0x7F to 0x9F), 65
    // units, plus the line and paragraph separators, 67 in all.
    for (char16_t c = 0; c <= 0x9F; ++c) {
        if (c < 0x20 || c >= 0x7F) breaking.push_back(c);
    }
    breaking.push_back(u'\u2028');
    breaking.push_back(u'\u2029');
    for (const char16_t c : breaking) {
        // Straight into the slots, as a file read earlier could have put them.
        const MacroLocation at =
            added < MacroLocation::kSlots - 1
                ? MacroLocation::root(added + 1)
                : MacroLocation::level1(0, added - (MacroLocation::kSlots - 1));
        auto record = std::make_unique<MacroRecord>();
        record->macroKeyIndex = static_cast<uint32_t>(added + 1);
        ASSERT_TRUE(library.SetMacroItem(at, Text(u"a") + c + u"b", std::move(record)));
        ++added;
    }
    for (const MacroLocation& selected : {MacroLocation::none(), MacroLocation::level1(0, 3)}) {
        ASSERT_EQ(WriteMacroLibraryFile(path, library, selected), MacroLibraryWrite::Written);
        const Lines lines = linesOf(readBytes(path));
        // The count is 3 header lines, 4 for folder F, and 10 for each macro; a split name would
        // add lines.
        EXPECT_EQ(lines.size(), 3u + 4u + 10u * breaking.size());
        MacroLibrary back;
        const MacroLibraryReadResult result = ReadMacroLibraryFile(path, back);
        EXPECT_TRUE(result.success);
        EXPECT_EQ(result.items, library.UsedSlotCount());
        EXPECT_EQ(result.selected, selected);
        back.ForEachUsedSlot([&](const MacroLocation& at, const MacroItem& item) {
            // This skips F itself, whose name has no bad character.
            if (at.stage != 0 || at.stage0Index != 0) {
                EXPECT_EQ(item.name, u"a b");
            }
        });
    }
}

TEST_F(MacroLibraryFileTest, ALibraryTheReaderWouldRefuseIsNotWritten) {
    MacroLibrary small;
    buildExample(small);
    ASSERT_EQ(WriteMacroLibraryFile(path, small, MacroLocation::none()),
              MacroLibraryWrite::Written);
    const std::string old = readBytes(path);

    // A name that just fits its line at the root is one tab too long two levels down.
    const Text longName(CStdioFileEx::kMaxLineUnits - 22, u'n');
    MacroLibrary deep;
    deep.SetMacroItem(MacroLocation::root(0), longName, std::make_unique<MacroRecord>());
    EXPECT_EQ(WriteMacroLibraryFile(path, deep, MacroLocation::none()), MacroLibraryWrite::Written);
    // This puts the small file back, so the refused write below can be checked against it.
    ASSERT_EQ(WriteMacroLibraryFile(path, small, MacroLocation::none()),
              MacroLibraryWrite::Written);
    deep.SetMacroItem(MacroLocation::level2(0, 0, 0), longName, std::make_unique<MacroRecord>());
    EXPECT_EQ(WriteMacroLibraryFile(path, deep, MacroLocation::none()),
              MacroLibraryWrite::NotReadable);
    EXPECT_TRUE(readBytes(path) == old);

    // More macros than the file's size limit holds.
    MacroLibrary large;
    // Each empty macro's block is over 3 kB, mostly its 1600 action characters at two bytes each.
    // That many blocks therefore pass kMaxFileBytes.
    const size_t needed = CStdioFileEx::kMaxFileBytes / 3000;  // a block takes about 3.4 kB
    for (size_t n = 0; n < needed; ++n) {
        // This spreads n over level-2 slots in rows of 60. For example, n = 3661 goes to (1, 1,
        // 1).
        const auto i = static_cast<int>(n / 3600), j = static_cast<int>(n / 60 % 60),
                   k = static_cast<int>(n % 60);
        large.SetMacroItem(MacroLocation::level2(i, j, k), u"M", std::make_unique<MacroRecord>());
    }
    EXPECT_EQ(WriteMacroLibraryFile(path, large, MacroLocation::none()),
              MacroLibraryWrite::TooLarge);
    EXPECT_TRUE(readBytes(path) == old);
}

}  // namespace
}  // namespace vexmo
