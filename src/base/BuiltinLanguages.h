// The language texts built into the program (UTF-8 sources, one "N=text" a line, embedded at
// build time), from which the language files are installed and missing texts are completed.
#pragma once

#include <string_view>

namespace vexmo {

enum class BuiltinLanguage { English, Chinese };

// The UTF-8 source of a built-in language.
std::string_view BuiltinLanguageSource(BuiltinLanguage language);

}  // namespace vexmo
