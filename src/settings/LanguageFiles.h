// The language files of the data directory, installed from the built-in texts on a first start.
#pragma once

#include <string>

#include "base/BuiltinLanguages.h"

namespace vexmo {

// Installs config/Lan_EN.txt, config/Lan.txt (UTF-16LE) and config/LanSetting.ini below
// dataDirectory when they are missing; never overwrites. English unless locale starts with "zh".
void InstallLanguageFiles(const std::string& dataDirectory, const std::string& locale);

}  // namespace vexmo
