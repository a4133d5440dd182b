/*
 * Keeps outside text from breaking the one-line records it ends up in. IsLineBreaking decides
 * which characters count. CleanName, AppendLineSafe and LineSafe turn those characters into
 * spaces, and ProposedFileName builds on CleanName. TerminalSafe escapes them instead, for output
 * to a terminal. CleanName trims leading blanks before the length cut and trailing blanks after
 * it, so the kept units are content and no cut leaves a name ending in blanks.
 */
#include "base/UserText.h"

#include <algorithm>
#include <cstdio>

namespace vexmo {

namespace {

// Blanks removed at a name's ends: the space every control became, and the Unicode spaces that
// would leave a name that only looks empty.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A') ||
           c == u'\u202F' || c == u'\u205F' || c == u'\u3000' || c == u'\uFEFF';
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

bool IsLineBreaking(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'\u2028' || c == u'\u2029';
}

Text CleanName(TextView typed, size_t maxLength) {
    Text name;
    name.reserve(std::min(typed.size(), maxLength + 1));
    for (size_t i = 0; i < typed.size(); ++i) {
        const char16_t c = typed[i];
        // A "\r\n" pair skips its '\n' and becomes a single space: "a\r\nb" gives "a b", not "a
        // b".
        if (c == u'\r' && i + 1 < typed.size() && typed[i + 1] == u'\n') ++i;
        name += IsLineBreaking(c) ? u' ' : c;
    }
    size_t begin = 0;
    while (begin < name.size() && IsBlank(name[begin]))
        ++begin;
    // Leading blanks go before the cut, so the maxLength units that are kept are all content.
    name.erase(0, begin);
    if (name.size() > maxLength) {
        size_t cut = maxLength;
        // When the last kept unit is a high surrogate, its low half would be dropped. For
        // maxLength 255 with a pair at units 254 and 255, the cut moves to 254 and the whole pair
        // goes.
        if (cut > 0 && IsHighSurrogate(name[cut - 1])) --cut;
        name.resize(cut);
    }
    // Trailing blanks are removed after the cut, because cutting can expose blanks that sat inside
    // the name.
    while (!name.empty() && IsBlank(name.back()))
        name.pop_back();
    return name;
}

void AppendLineSafe(Text& out, TextView text) {
    for (const char16_t c : text)
        out += IsLineBreaking(c) ? u' ' : c;
}

Text LineSafe(TextView text) {
    Text out;
    out.reserve(text.size());
    AppendLineSafe(out, text);
    return out;
}

std::string ProposedFileName(TextView name, const char* fallback) {
    std::string file = toUtf8(CleanName(name));
    // Replacing bytes after the UTF-8 conversion cannot corrupt a character, because the byte '/'
    // never occurs inside a multibyte UTF-8 sequence.
    std::replace(file.begin(), file.end(), '/', '_');
    if (file.empty() || file == "." || file == "..") file = fallback;
    return file;
}

std::string TerminalSafe(std::string_view bytes) {
    // Units 0xDC80..0xDCFF are treated below as bytes that were not UTF-8; each one's byte value
    // is the unit minus 0xDC00, so 0xDCFF prints as \xff.
    const Text text = fromSystemPath(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool foreignByte = c >= 0xDC80 && c <= 0xDCFF;
        if (!foreignByte && !IsLineBreaking(c)) {
            // A surrogate pair stays whole.
            const size_t units = (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
            out += toUtf8(TextView(text).substr(i, units));
            i += units - 1;
            continue;
        }
        char escape[8];
        if (foreignByte || c < 0x100) {
            std::snprintf(escape, sizeof escape, "\\x%02x",
                          static_cast<unsigned>(foreignByte ? c - 0xDC00 : c));
        } else {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        }
        out += escape;
    }
    return out;
}

}  // namespace vexmo
