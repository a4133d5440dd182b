// The 500 numbered interface texts and the interface font chosen with them.
#pragma once

#include <array>
#include <string>

#include "base/BuiltinLanguages.h"
#include "base/Text.h"

namespace vexmo {

struct UiFont {
    Text face = u"\u5B8B\u4F53";  // 宋体 until a language file has been read completely
    int height = 12;
    int charset = 134;
};

class LanguageTable {
public:
    static constexpr int kSize = 500;

    // Entry n, empty for entries no file set and for n outside 0..499.
    const Text& text(int n) const;
    void set(int n, Text value);  // ignored for n outside 0..499
    // The texts are Chinese: entry 0 reads "中文".
    bool chinese() const { return text(0) == u"\u4E2D\u6587"; }
    const UiFont& font() const { return font_; }
    void setFont(UiFont font) { font_ = std::move(font); }

    // Reads config/LanSetting.ini and the chosen language file below dataDirectory (which ends
    // with '/'); true when a language file was read completely.
    bool load(const std::string& dataDirectory, double uiScale);

    // What the program reads at start: the chosen language file, its missing entries (texts newer
    // than the installed file) completed from the built-in texts of its language; when no file
    // could be read completely, the built-in English texts and font instead, so the window never
    // shows without text. Returns what load returned.
    bool loadWithBuiltinFallback(const std::string& dataDirectory, double uiScale);
    // Sets every entry the built-in source of a language has, or only the empty ones.
    void setFromBuiltin(BuiltinLanguage language, bool onlyMissing);

private:
    std::array<Text, kSize> texts_{};
    void setFontFor(bool chinese, double uiScale);

    UiFont font_{};
};

}  // namespace vexmo
