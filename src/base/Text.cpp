/*
 * Converts between UTF-8 bytes and UTF-16 Text, and formats and parses numbers as the C library
 * would. One decoder and one encoder serve two policies chosen by a callback. Ordinary text turns
 * each bad byte or lone surrogate into U+FFFD. Paths turn each bad byte into U+DC80..U+DCFF and
 * back, so the bytes survive the round trip.
 */
#include "base/Text.h"

#include <climits>

namespace vexmo {

namespace {

// Example: U+1F600 less 0x10000 is 0xF600, giving the high unit 0xD800 + 0x3D = 0xD83D and the low
// unit 0xDC00 + 0x200 = 0xDE00.
void appendUtf16(Text& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Example: U+4E2D takes three bytes: 0xE0|0x4 = E4, 0x80|0x38 = B8 and 0x80|0x2D = AD.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

bool isSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// 99 exceeds every base used, so the callers' tests "< 10" and "< 16" reject anything that is not
// a digit.
int digitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// Digits are inserted at the front, least significant first, and zero still gives "0". Example:
// 0x1F with four digits padded by blanks gives "  1F".
Text hexDigits(unsigned long value, size_t minDigits, char16_t pad) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    Text out;
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (out.size() < minDigits) out.insert(0, minDigits - out.size(), pad);
    return out;
}

// Decodes UTF-8; each byte that starts no valid sequence is handed to invalid().
template <typename Invalid>
Text decodeUtf8(std::string_view in, Invalid invalid) {
    Text out;
    // The output never has more units than the input has bytes; a four-byte sequence becomes two
    // units.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            out.push_back(invalid(b0));
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input fails here. Only its lead byte is then
        // consumed, and each following byte is examined again on its own.
        bool ok = i + static_cast<size_t>(extra) < in.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, values past U+10FFFF and encoded surrogates fail here. Example: C0 80
        // decodes to 0, below its minimum of 0x80, so it yields two invalid bytes.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(invalid(b0));
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += 1 + extra;
    }
    return out;
}

// Encodes UTF-16 as UTF-8; each unit of a lone surrogate is handed to lone(), which appends.
template <typename Lone>
std::string encodeUtf8(TextView in, Lone lone) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high unit followed by a low one makes one code point: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            lone(out, static_cast<char16_t>(c));
            continue;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace

Text fromUtf8(std::string_view in) {
    return decodeUtf8(in, [](unsigned char) { return static_cast<char16_t>(kReplacement); });
}

std::string toUtf8(TextView in) {
    return encodeUtf8(in, [](std::string& out, char16_t) { appendUtf8(out, kReplacement); });
}

Text fromSystemPath(std::string_view bytes) {
    // Only bytes of 0x80 and above can be invalid, so the results lie in U+DC80..U+DCFF; for
    // example, byte 0xFF becomes U+DCFF.
    return decodeUtf8(bytes, [](unsigned char b) { return static_cast<char16_t>(0xDC00 + b); });
}

std::string toSystemPath(TextView text) {
    return encodeUtf8(text, [](std::string& out, char16_t unit) {
        // Only the range that fromSystemPath produces turns back into a byte. Any other lone
        // surrogate becomes U+FFFD.
        if (unit >= 0xDC80 && unit <= 0xDCFF) {
            out.push_back(static_cast<char>(unit - 0xDC00));
        } else {
            appendUtf8(out, kReplacement);
        }
    });
}

// Each byte becomes one unit without decoding, so only ASCII input gives the expected text.
Text ascii(std::string_view text) {
    return Text(text.begin(), text.end());
}

Text formatDec(long long value) {
    const auto s = std::to_string(value);
    return ascii(s);
}

Text formatUnsigned(unsigned long long value) {
    return ascii(std::to_string(value));
}

Text formatHex2(unsigned long value) {
    return hexDigits(value, 2, u'0');
}

Text formatHex4(unsigned long value) {
    return hexDigits(value, 4, u'0');
}

Text formatHex0x4(unsigned long value) {
    return u"0x" + hexDigits(value, 4, u' ');
}

long parseDec(TextView text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    unsigned long long magnitude = 0;
    bool overflow = false;
    // Checked before each step, so no number of digits can wrap the value.
    constexpr unsigned long long kLimit = static_cast<unsigned long long>(LONG_MAX) + 1;
    for (; i < text.size() && digitValue(text[i]) < 10; ++i) {
        const auto digit = static_cast<unsigned>(digitValue(text[i]));
        // This is true exactly when magnitude*10 + digit would pass kLimit. From then on,
        // magnitude stays at kLimit while the remaining digits are consumed. kLimit is one past
        // LONG_MAX, so LONG_MIN's magnitude still fits.
        if (overflow || magnitude > (kLimit - digit) / 10) {
            overflow = true;
            magnitude = kLimit;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        // With a 64-bit long, "-9223372036854775808" reaches kLimit and gives LONG_MIN; the same
        // digits without the sign give LONG_MAX.
        if (magnitude > static_cast<unsigned long long>(LONG_MAX)) return LONG_MIN;
        return -static_cast<long>(magnitude);
    }
    if (magnitude > static_cast<unsigned long long>(LONG_MAX)) return LONG_MAX;
    return static_cast<long>(magnitude);
}

unsigned long parseHex(TextView text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // "0x" is a prefix only when a hexadecimal digit follows it; otherwise the "0" is the number.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        digitValue(text[i + 2]) < 16) {
        i += 2;
    }
    unsigned long value = 0;
    bool overflow = false;
    for (; i < text.size() && digitValue(text[i]) < 16; ++i) {
        const unsigned long next = value * 16 + static_cast<unsigned>(digitValue(text[i]));
        // A multiply that wrapped has lost high bits, so dividing back no longer gives the
        // previous value. The result then saturates to ULONG_MAX, even with a minus sign.
        if (next / 16 != value) overflow = true;
        value = next;
    }
    if (overflow) return ULONG_MAX;
    return negative ? static_cast<unsigned long>(-static_cast<long long>(value)) : value;
}

TextView substrSafe(TextView text, size_t pos, size_t count) {
    // TextView::substr throws for pos past the end; this returns an empty view instead.
    if (pos >= text.size()) return {};
    return text.substr(pos, count);
}

}  // namespace vexmo
