/*
 * Fills the 500 numbered interface texts from the language file named through
 * config/LanSetting.ini and picks a font to match. load reads config/Lan_EN.txt for the code "EN"
 * and config/Lan.txt for any other code. loadWithBuiltinFallback then fills empty entries from the
 * built-in texts of that language, or after a failed load replaces everything with built-in
 * English.
 */
#include "base/LanguageTable.h"

#include "base/CStdioFileEx.h"

namespace vexmo {

namespace {

const Text kEmpty;

// The language code named by config/LanSetting.ini; empty when the file does not open.
Text languageCode(const std::string& dataDirectory) {
    CStdioFileEx file;
    if (!file.Open(dataDirectory + "config/LanSetting.ini", CStdioFileEx::kReadFlags)) return {};
    Text line;
    file.ReadString(line);
    if (line != u"[ChangeLanguage]") return line;
    file.ReadString(line);
    const size_t eq = findChar(line, u'=');
    if (eq != Text::npos && eq != 0 && eq + 1 != line.size()) return line.substr(eq + 1);
    return line;
}

}  // namespace

// Out-of-range numbers return a shared empty string, so the returned reference stays valid.
const Text& LanguageTable::text(int n) const {
    if (n < 0 || n >= kSize) return kEmpty;
    return texts_[static_cast<size_t>(n)];
}

void LanguageTable::set(int n, Text value) {
    if (n < 0 || n >= kSize) return;
    texts_[static_cast<size_t>(n)] = std::move(value);
}

bool LanguageTable::load(const std::string& dataDirectory, double uiScale) {
    const bool english = languageCode(dataDirectory) == u"EN";
    CStdioFileEx file;
    if (!file.Open(dataDirectory + (english ? "config/Lan_EN.txt" : "config/Lan.txt"),
                   CStdioFileEx::kReadFlags)) {
        return false;
    }
    Text line;
    if (!file.ReadString(line) || line != u"[Setting]") return false;
    while (file.ReadString(line)) {
        const size_t eq = findChar(line, u'=');
        // A line with no key or no value fails the whole load. A blank line, which reads as "\n",
        // fails it too.
        if (eq == Text::npos || eq == 0 || eq + 1 == line.size()) return false;
        // Numbers outside the table have no entry and are skipped.
        const long n = parseDec(TextView(line).substr(0, eq));
        // Only leading digits count, so the key "12a" sets entry 12.
        if (n >= 0 && n < kSize) set(static_cast<int>(n), line.substr(eq + 1));
    }
    setFontFor(chinese(), uiScale);
    return true;
}

void LanguageTable::setFontFor(bool chinese, double uiScale) {
    if (chinese) {
        font_ = {u"\u5B8B\u4F53", static_cast<int>(12 * uiScale), 134};  // 宋体
    } else {
        font_ = {u"Tahoma", static_cast<int>(16 * uiScale), 1};
    }
}

bool LanguageTable::loadWithBuiltinFallback(const std::string& dataDirectory, double uiScale) {
    if (load(dataDirectory, uiScale)) {
        setFromBuiltin(chinese() ? BuiltinLanguage::Chinese : BuiltinLanguage::English, true);
        return true;
    }
    // Entries set before the failure are cleared so they do not mix with the English texts.
    texts_.fill(Text());
    setFromBuiltin(BuiltinLanguage::English, false);
    setFontFor(false, uiScale);
    return false;
}

void LanguageTable::setFromBuiltin(BuiltinLanguage language, bool onlyMissing) {
    const std::string_view source = BuiltinLanguageSource(language);
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view line = source.substr(start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        // Unlike load, malformed lines are skipped here instead of failing.
        if (eq == std::string_view::npos || eq == 0) continue;
        const long n = parseDec(fromUtf8(line.substr(0, eq)));
        if (n < 0 || n >= kSize || (onlyMissing && !text(static_cast<int>(n)).empty())) continue;
        std::string_view value = line.substr(eq + 1);
        if (value.ends_with('\r')) value.remove_suffix(1);
        set(static_cast<int>(n), fromUtf8(value));
    }
}

}  // namespace vexmo
