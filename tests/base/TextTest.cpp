/*
 * Tests the text helpers: number formatting and parsing, UTF-8 and system-path conversion to and
 * from the UTF-16 Text, and clipped substrings. Each table-driven test compares a helper's result
 * with the value its case expects.
 */
#include "base/Text.h"

#include <climits>

#include <gtest/gtest.h>

namespace vexmo {
namespace {

// formatHex2 and formatHex4 pad with zeros to a minimum width and never truncate, so 0x1AB keeps
// three digits; formatHex0x4 pads with spaces instead, giving "0x  12" for 0x12, and 0x12345 runs
// to five digits.
TEST(TextFormat, MatchesPrintf) {
    struct Case {
        Text got;
        const char16_t* want;
    };
    const Case cases[] = {
        {formatDec(-42), u"-42"},
        {formatDec(0), u"0"},
        {formatUnsigned(4000000000u), u"4000000000"},
        {formatHex2(0x3F), u"3F"},
        {formatHex2(5), u"05"},
        {formatHex2(0x1AB), u"1AB"},
        {formatHex4(0xA), u"000A"},
        {formatHex0x4(0x3325), u"0x3325"},
        {formatHex0x4(0xCCDA), u"0xCCDA"},
        {formatHex0x4(0x12), u"0x  12"},
        {formatHex0x4(0x12345), u"0x12345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// Out-of-range values clamp to LONG_MAX or LONG_MIN however many digits follow, and leading zeros
// do not count toward overflow, so 31 characters still read 42.
TEST(TextParse, DecimalTakesLeadingDigitsLikeStrtol) {
    struct Case {
        const char16_t* in;
        long want;
    };
    const Case cases[] = {
        {u"12", 12},
        {u"  -7x", -7},
        {u"+3", 3},
        {u"abc", 0},
        {u"", 0},
        {u"12=4", 12},
        {u"\t9", 9},
        {u"-", 0},
        {u"99999999999999999999", LONG_MAX},
        {u"20000000000000000000", LONG_MAX},
        {u"-20000000000000000000", LONG_MIN},
        {u"9223372036854775807", LONG_MAX},
        {u"-9223372036854775808", LONG_MIN},
        {u"9223372036854775808", LONG_MAX},
        {u"184467440737095516150", LONG_MAX},
        {u"0000000000000000000000000000042", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDec(c.in), c.want) << toUtf8(c.in);
}

// Whitespace before the digits is skipped but not after the prefix, so "0x  12" reads 0, as does a
// prefix with no digit after it.
TEST(TextParse, HexAcceptsPrefixAndStopsAtNonDigit) {
    struct Case {
        const char16_t* in;
        unsigned long want;
    };
    const Case cases[] = {
        {u"0x3325", 0x3325}, {u"0XCCDA", 0xCCDA}, {u"3F", 0x3F}, {u"0x", 0},     {u"0xg", 0},
        {u"zz", 0},          {u"0x  12", 0},      {u"F|0", 0xF}, {u" ff", 0xFF}, {u"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHex(c.in), c.want) << toUtf8(c.in);
}

TEST(TextConvert, Utf8RoundTripAndInvalidBytes) {
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
    EXPECT_EQ(fromUtf8(chinese), u"\u4E2D\u6587");
    EXPECT_EQ(toUtf8(fromUtf8(chinese)), chinese);
    EXPECT_EQ(fromUtf8("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(toUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // The literal is split so that b is not taken into the \xFF escape; the lone 0xFF byte becomes
    // one U+FFFD.
    EXPECT_EQ(fromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    // A cut three-byte character yields one U+FFFD for each byte it has, here two.
    EXPECT_EQ(fromUtf8("\xE4\xB8"), u"\uFFFD\uFFFD");
    EXPECT_EQ(toUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

// Paths keep the system's bytes, valid UTF-8 or not, through the UTF-16 text of the files.
TEST(TextConvert, SystemPathsSurviveAnyBytes) {
    const std::string paths[] = {
        "/home/u/.local/share/VexmoraData20240827B/config/default0.psf",
        "/home/\xE4\xB8\xAD\xE6\x96\x87/data",     // 中文
        "/tmp/caf\xE9/x",                          // Latin-1
        "/tmp/\xFF\xFE\x80\xC0\xAF/\xED\xA0\x80",  // no UTF-8 at all
        "/tmp/\xE4\xB8",                           // cut inside a character
    };
    for (const std::string& path : paths) {
        const Text text = fromSystemPath(path);
        EXPECT_EQ(toSystemPath(text), path);
        EXPECT_EQ(text.find(u'\uFFFD'), Text::npos);
    }
    EXPECT_EQ(fromSystemPath("\xE4\xB8\xAD"), u"\u4E2D");
    // A byte that is not UTF-8 becomes 0xDC00 plus the byte, 0xFF giving 0xDCFF.
    EXPECT_EQ(fromSystemPath("a\xFF"), u"a\xDCFF");
}

TEST(TextConvert, SubstrSafePastTheEndIsEmpty) {
    // Position 5 is past the end of "abc", where std::u16string::substr would throw; here the
    // result is empty, and a length past the end is cut, 1 with 5 giving "bc".
    EXPECT_EQ(substrSafe(u"abc", 5, 2), u"");
    EXPECT_EQ(substrSafe(u"abc", 1, 5), u"bc");
}

}  // namespace
}  // namespace vexmo
