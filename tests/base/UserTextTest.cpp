#include "base/UserText.h"

#include <gtest/gtest.h>

namespace vexmo {
namespace {

// Every character that has no place inside a line: C0 (tab included), DEL, C1, U+2028, U+2029.
Text EveryLineBreakingCharacter() {
    Text all;
    for (char16_t c = 0; c < 0x20; ++c)
        all += c;
    for (char16_t c = 0x7F; c <= 0x9F; ++c)
        all += c;
    return all + u"\u2028\u2029";
}

TEST(CleanName, ControlsBecomeSpacesAndTheEndsAreTrimmed) {
    const std::pair<Text, Text> cases[] = {
        {u"Racing", u"Racing"},
        {u"  a = b  ", u"a = b"},
        {u"赛车 配置", u"赛车 配置"},
        {u"one\ntwo", u"one two"},
        {u"one\r\ntwo\rthree", u"one two three"},
        {u"a\u2028b\u2029c\u0085d\ve\ff", u"a b c d e f"},
        {u"tab\there", u"tab here"},
        {Text(u"nul\0here", 8), u"nul here"},
        {u"esc\u001B[2Jx", u"esc [2Jx"},
        {u"del\u007Fc1\u009B", u"del c1"},
        {u"\n", u""},
        {u"\r\n\t ", u""},
        {u"\u3000wide spaces\u00A0", u"wide spaces"},
        {u"", u""},
        {u"two\n\nbreaks", u"two  breaks"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(CleanName(typed), kept) << toUtf8(typed);
}

TEST(CleanName, NoLineBreakingCharacterSurvives) {
    const Text all = EveryLineBreakingCharacter();
    for (const char16_t c : all) {
        const Text name = CleanName(Text(u"a") + c + u"b");
        EXPECT_EQ(name, u"a b") << static_cast<int>(c);
    }
    EXPECT_EQ(CleanName(all), u"");
}

TEST(CleanName, IsKeptWithinTheLengthWithoutSplittingACharacter) {
    EXPECT_EQ(CleanName(Text(300, u'x')), Text(kMaxNameLength, u'x'));
    EXPECT_EQ(CleanName(Text(kMaxNameLength, u'y')).size(), kMaxNameLength);
    // The limit falls between the two halves of U+1F600: the whole character goes.
    const Text face = u"\U0001F600";
    EXPECT_EQ(CleanName(Text(kMaxNameLength - 1, u'z') + face), Text(kMaxNameLength - 1, u'z'));
    EXPECT_EQ(CleanName(Text(kMaxNameLength - 2, u'z') + face),
              Text(kMaxNameLength - 2, u'z') + face);
    // Blanks the cut leaves at the end go too; leading blanks do not count against the length.
    EXPECT_EQ(CleanName(u"ab  cd", 4), u"ab");
    EXPECT_EQ(CleanName(u"\n\n  abcd", 4), u"abcd");
}

TEST(LineSafe, ReplacesEachLineBreakingCharacterByOneSpace) {
    const Text all = EveryLineBreakingCharacter();
    EXPECT_EQ(LineSafe(all), Text(all.size(), u' '));
    EXPECT_EQ(LineSafe(u" keeps = its blanks \u00E9 "), u" keeps = its blanks \u00E9 ");
    Text out = u"Key=";
    AppendLineSafe(out, u"a\r\nb");
    EXPECT_EQ(out, u"Key=a  b");
}

// What reaches a terminal: UTF-8 stays, every line-breaking character and every byte that is no
// UTF-8 shows as an escape, so no escape sequence, carriage return or C1 control (0x9B opens a
// sequence on some terminals) arrives raw.
// What an export dialog proposes: one file in the folder the user chose, never a path or a
// name of the folder itself.
TEST(ProposedFileName, IsOneCleanNameInTheChosenFolder) {
    const std::pair<Text, std::string> cases[] = {
        {u"Racing", "Racing"},
        {u"a/b/../c", "a_b_.._c"},
        {u"line\nbreak", "line break"},
        {u"  \t ", "fallback"},
        {u"..", "fallback"},
        {u" . ", "fallback"},
        {u"/", "_"},
        {u"赛车", "\xE8\xB5\x9B\xE8\xBD\xA6"},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(ProposedFileName(name, "fallback"), file) << toUtf8(name);
}

TEST(TerminalSafe, ShowsControlsAndForeignBytesEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain /home/\xC3\xA9t\xC3\xA9.psf", "plain /home/\xC3\xA9t\xC3\xA9.psf"},
        {"a\x1B[2Jb", "a\\x1b[2Jb"},
        {"line\r\nnext\t", "line\\x0d\\x0anext\\x09"},
        {"caf\xE9.psf", "caf\\xe9.psf"},
        {"\xC2\x9B"
         "31m",
         "\\x9b31m"},  // U+009B, the one-byte CSI
        {"\x9B"
         "31m",
         "\\x9b31m"},  // the byte alone is no UTF-8
        {"sep\xE2\x80\xA8", "sep\\u2028"},
        {"\xF0\x9F\x98\x80 face", "\xF0\x9F\x98\x80 face"},
        {"\x7F", "\\x7f"},
    };
    for (const auto& [given, shown] : cases) {
        EXPECT_EQ(TerminalSafe(given), shown) << given;
        EXPECT_EQ(TerminalSafe(TerminalSafe(given)), shown) << "safe text stays as it is";
    }
}

}  // namespace
}  // namespace vexmo
