// The language texts built into the program (UTF-8 sources, one "N=text" a line), from which the
// language files are installed into the data directory.
#pragma once

#include <string>
#include <string_view>

namespace vexmo {

enum class BuiltinLanguage { English, Chinese };

// The UTF-8 source of a built-in language, as embedded at build time.
std::string_view BuiltinLanguageSource(BuiltinLanguage language);

// Installs config/Lan_EN.txt, config/Lan.txt (UTF-16LE) and config/LanSetting.ini below
// dataDirectory when they are missing; never overwrites. English unless locale starts with "zh".
void InstallLanguageFiles(const std::string& dataDirectory, const std::string& locale);

}  // namespace vexmo
