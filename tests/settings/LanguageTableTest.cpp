/*
 * Tests how a language table picks its file from the selection file, reads numbered entries,
 * chooses a font from entry 0 and the scale, and handles failure. It also covers falling back to
 * built-in English, and checks that the installer writes the built-in languages without
 * overwriting existing files. Files are written as marked UTF-16 into a temporary config folder
 * before each load. The built-in sources are parsed line by line to check that they cover the same
 * entries.
 */
#include "base/LanguageTable.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "SettingsFixture.h"
#include "settings/LanguageFiles.h"

namespace vexmo {
namespace {

using namespace vexmo::test;

const Text kChinese = u"\u4E2D\u6587";  // 中文
const Text kSongTi = u"\u5B8B\u4F53";   // 宋体

class LanguageTableTest : public ::testing::Test {
protected:
    std::string config(const std::string& name) const { return tmp.dir() + "config/" + name; }
    void write(const std::string& name, const std::string& utf8) {
        writeBytes(config(name), markedUtf16(utf8));
    }
    // A language file that names itself in entry 5.
    void writeLanguages() {
        // Each file names itself in entry 5, so text(5) shows which of the two files a load read.
        write("Lan.txt", "[Setting]\n0=" + toUtf8(kChinese) + "\n5=default\n");
        write("Lan_EN.txt", "[Setting]\n0=English\n5=english\n");
    }
    TempDir tmp;
};

TEST_F(LanguageTableTest, SelectionFileChoosesTheLanguageFile) {
    // Only an exact "[ChangeLanguage]" header followed by "Language=EN" picks English. The code is
    // everything after the first "=", so trailing spaces, a CR, lower case or an extra "=" give a
    // code that selects the default file.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "default"},
        {"[ChangeLanguage]\nLanguage=EN\n", "english"},
        {"[ChangeLanguage]\nLanguage=en\n", "default"},
        {"[ChangeLanguage]\nLanguage=EN \n", "default"},
        {"[ChangeLanguage]\r\nLanguage=EN\r\n", "default"},
        {"[ChangeLanguage]\nEN\n", "english"},   // no usable "=": the line itself
        {"[ChangeLanguage]\n=EN\n", "default"},  // "=" first: the code is "=EN"
        {"[ChangeLanguage]\nLanguage=\n", "default"},
        {"[ChangeLanguage]\n", "default"},
        {"EN\n", "english"},  // first line is not the header: it is the code
        {"[changelanguage]\nLanguage=EN\n", "default"},
        {"[ChangeLanguage]\nA=B=EN\n", "default"},  // the code is "B=EN"
    };
    for (const auto& [selection, expected] : cases) {
        SCOPED_TRACE(selection ? selection : "(no file)");
        writeLanguages();
        // The selection file is removed each round, so a case without one is not read with the
        // previous case's file.
        std::filesystem::remove(config("LanSetting.ini"));
        if (selection) write("LanSetting.ini", selection);
        LanguageTable table;
        EXPECT_TRUE(table.load(tmp.dir(), 1.0));
        EXPECT_EQ(table.text(5), fromUtf8(expected));
    }
}

TEST_F(LanguageTableTest, FontFollowsEntryZeroOnceTheFileIsReadToItsEnd) {
    struct Case {
        const char* name;
        std::string file;
        double scale;
        bool ok;
        UiFont font;
    };
    // The heights show the rule. Tahoma is 16 × scale, for example 24 at 1.5 and 32 at 2.0, while
    // the Chinese face is 12 × scale, giving 18 at 1.5. A failed load keeps the
    // default-constructed font.
    const Case cases[] = {
        {"chinese", "[Setting]\n0=中文\n", 1.5, true, {kSongTi, 18, 134}},
        {"english", "[Setting]\n0=English\n", 1.5, true, {u"Tahoma", 24, 1}},
        {"no entry zero", "[Setting]\n1=x\n", 2.0, true, {u"Tahoma", 32, 1}},
        {"header only", "[Setting]\n", 1.0, true, {u"Tahoma", 16, 1}},
        {"blank line stops the load", "[Setting]\n0=English\n\n1=late\n", 1.0, false, UiFont{}},
        {"wrong header", "[setting]\n0=English\n", 1.0, false, UiFont{}},
        {"line ending in =", "[Setting]\n0=English\n5=\n", 1.0, false, UiFont{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("Lan.txt", c.file);
        LanguageTable table;
        EXPECT_EQ(table.load(tmp.dir(), c.scale), c.ok);
        EXPECT_EQ(table.font().face, c.font.face);
        EXPECT_EQ(table.font().height, c.font.height);
        EXPECT_EQ(table.font().charset, c.font.charset);
    }
}

TEST_F(LanguageTableTest, EntriesAreTakenByNumber) {
    // These lines show how entries are taken. A value runs past later "=" signs, and a repeated
    // number keeps the last value. A non-numeric key lands on entry 0, and a leading space before
    // a number still parses. Numbers 500 and above or below zero are dropped.
    write("Lan.txt",
          "[Setting]\n12=a=b\n7=first\n7=second\nx=not a number\n500=too far\n-1=negative\n"
          "99999999999999999999=huge\n 3=spaced\n499=last\n");
    LanguageTable table;
    EXPECT_TRUE(table.load(tmp.dir(), 1.0));
    EXPECT_EQ(table.text(12), u"a=b");
    EXPECT_EQ(table.text(7), u"second");
    EXPECT_EQ(table.text(0), u"not a number");
    EXPECT_EQ(table.text(3), u"spaced");
    EXPECT_EQ(table.text(499), u"last");
    EXPECT_EQ(table.text(500), u"");
    EXPECT_EQ(table.text(-1), u"");
}

TEST_F(LanguageTableTest, AFailedLoadKeepsWhatWasRead) {
    // The load stops at the first line without "=", so entry 1 before it is kept and entry 2 after
    // it is never read.
    write("Lan.txt", "[Setting]\n1=kept\nbroken\n2=lost\n");
    LanguageTable table;
    EXPECT_FALSE(table.load(tmp.dir(), 1.0));
    EXPECT_EQ(table.text(1), u"kept");
    EXPECT_EQ(table.text(2), u"");
    // With no entry 0 read, the failed load keeps the font it started with, here the Chinese face
    // at height 12.
    EXPECT_EQ(table.font().face, kSongTi);
    EXPECT_EQ(table.font().height, 12);

    LanguageTable none;  // no files at all
    EXPECT_FALSE(none.load(tmp.dir() + "missing/", 1.0));
    EXPECT_EQ(none.text(0), u"");
}

TEST_F(LanguageTableTest, AnOlderFileIsCompletedAndNoReadableFileGivesBuiltinEnglish) {
    // A file installed by an older version lacks the newer texts; the user's own texts stay.
    write("LanSetting.ini", "[ChangeLanguage]\nLanguage=EN\n");
    write("Lan_EN.txt", "[Setting]\n0=English\n4=Mine\n");
    LanguageTable older;
    // The user's entry 4 stays as written, while entry 2, missing from the file, is filled from
    // the built-in English text.
    EXPECT_TRUE(older.loadWithBuiltinFallback(tmp.dir(), 1.0));
    EXPECT_EQ(older.text(4), u"Mine");
    EXPECT_EQ(older.text(2), u"Exit");
    EXPECT_EQ(older.font().face, u"Tahoma");

    // A damaged file, and no folder at all: the built-in English texts, not half a language.
    write("LanSetting.ini", "[ChangeLanguage]\nLanguage=CN\n");
    write("Lan.txt", "[Setting]\n1=kept\nbroken\n");
    for (const std::string& dir : {tmp.dir(), tmp.dir() + "missing/"}) {
        LanguageTable table;
        // Both a damaged file and a missing folder return false, and the whole table is built-in
        // English, with the Tahoma font scaled to 32 at scale 2.0.
        EXPECT_FALSE(table.loadWithBuiltinFallback(dir, 2.0)) << dir;
        EXPECT_EQ(table.text(1), u"Profiles") << dir;
        EXPECT_EQ(table.text(4), u"OK") << dir;
        EXPECT_EQ(table.font().face, u"Tahoma") << dir;
        EXPECT_EQ(table.font().height, 32) << dir;
    }
}

TEST_F(LanguageTableTest, InstallerWritesEnglishUnlessTheLocaleIsChinese) {
    InstallLanguageFiles(tmp.dir(), "en_GB.UTF-8");
    EXPECT_EQ(readBytes(config("LanSetting.ini")), markedUtf16("[ChangeLanguage]\nLanguage=EN\n"));
    const std::string head = markedUtf16("[Setting]\n0=English\n");
    EXPECT_EQ(readBytes(config("Lan_EN.txt")).substr(0, head.size()), head);
    LanguageTable english;
    EXPECT_TRUE(english.load(tmp.dir(), 1.0));
    EXPECT_EQ(english.text(0), u"English");
    EXPECT_EQ(english.text(4), u"OK");
    EXPECT_EQ(english.font().face, u"Tahoma");

    TempDir other;
    InstallLanguageFiles(other.dir(), "zh_CN.UTF-8");
    LanguageTable chinese;
    EXPECT_TRUE(chinese.load(other.dir(), 1.0));
    EXPECT_EQ(chinese.text(0), kChinese);
    EXPECT_EQ(chinese.font().face, kSongTi);
}

TEST_F(LanguageTableTest, InstallerNeverOverwrites) {
    write("Lan.txt", "[Setting]\n0=mine\n");
    write("LanSetting.ini", "[ChangeLanguage]\nLanguage=XX\n");
    // Existing files stay byte for byte as they were, and only the missing English file is added.
    InstallLanguageFiles(tmp.dir(), "zh_TW");
    EXPECT_EQ(readBytes(config("Lan.txt")), markedUtf16("[Setting]\n0=mine\n"));
    EXPECT_EQ(readBytes(config("LanSetting.ini")), markedUtf16("[ChangeLanguage]\nLanguage=XX\n"));
    EXPECT_TRUE(std::filesystem::exists(config("Lan_EN.txt")));
}

// Every line of a source, by number.
std::map<int, std::string> sourceEntries(BuiltinLanguage language) {
    std::map<int, std::string> entries;
    // Each line of the source must be a number, "=" and a non-empty value. That number must be
    // below kSize and must appear only once. A line that fails the match is reported and then
    // skipped.
    std::istringstream in{std::string(BuiltinLanguageSource(language))};
    const std::regex form("([0-9]+)=(.+)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, form)) << "malformed: " << line;
        if (m.empty()) continue;
        const int n = std::stoi(m[1]);
        EXPECT_LT(n, LanguageTable::kSize);
        EXPECT_TRUE(entries.emplace(n, m[2]).second) << "twice: " << n;
    }
    return entries;
}

TEST(BuiltinLanguages, CoverEveryEntryTheProgramUses) {
    // This set lists every entry the program looks up. Both built-in languages must hold each one,
    // and must hold the same set of numbers.
    std::set<int> used = {0, 1, 2, 3, 4, 5, 34, 36, 100, 146, 155, 180, 190, 273};
    auto range = [&used](int first, int last) {
        for (int n = first; n <= last; ++n)
            used.insert(n);
    };
    range(7, 11), range(13, 32), range(40, 42), range(45, 54), range(60, 68), range(75, 80);
    range(85, 93), range(140, 147), range(150, 152), range(170, 176), range(191, 206);
    range(220, 225), range(232, 239), range(241, 243), range(245, 257), range(260, 274);
    range(410, 411);
    range(440, 440);
    range(400, 402);
    range(460, 465);
    range(450, 452);  // macro import and export refusals
    used.insert(430), used.insert(431);  // tray show entry, documentation link

    const auto english = sourceEntries(BuiltinLanguage::English);
    const auto chinese = sourceEntries(BuiltinLanguage::Chinese);
    for (int n : used) {
        EXPECT_TRUE(english.count(n)) << "English lacks " << n;
        EXPECT_TRUE(chinese.count(n)) << "Chinese lacks " << n;
    }
    std::set<int> en, zh;
    for (const auto& e : english)
        en.insert(e.first);
    for (const auto& e : chinese)
        zh.insert(e.first);
    EXPECT_EQ(en, zh);
    EXPECT_EQ(english.at(0), "English");
    EXPECT_EQ(chinese.at(0), "中文");
    // The sleep-time label is composed as 266 + minutes + 267.
    EXPECT_EQ(english.at(266) + "6" + english.at(267), "Sleep after 6 minutes");
}

TEST(BuiltinLanguages, InstalledFilesLoadEveryEntry) {
    // Locale "C" gets the English files and zh_CN the Chinese ones, and each loaded entry must
    // equal its source text after the UTF-16 round trip.
    for (const auto& [locale, language] :
         {std::pair{"C", BuiltinLanguage::English}, std::pair{"zh_CN", BuiltinLanguage::Chinese}}) {
        TempDir tmp;
        InstallLanguageFiles(tmp.dir(), locale);
        LanguageTable table;
        ASSERT_TRUE(table.load(tmp.dir(), 1.0)) << locale;
        for (const auto& [n, text] : sourceEntries(language))
            EXPECT_EQ(toUtf8(table.text(n)), text);
    }
}

}  // namespace
}  // namespace vexmo
