// Text a user or a file hands in that ends up inside one line of a file: names of macros, folders
// and profiles, and the last line of defence of every writer.
#pragma once

#include "base/Text.h"

namespace vexmo {

// The longest name kept (UTF-16 units): room for any name the dialogs show, far within a file's
// line limit, and small enough that names never decide whether a library fits its size limit.
constexpr size_t kMaxNameLength = 255;

// Characters that have no place inside a line: C0 controls (tab included), DEL, C1 controls and
// the Unicode line and paragraph separators.
bool IsLineBreaking(char16_t c);

// A name as it is stored: a carriage return plus line feed, and every other character above,
// becomes one space; blanks at either end are removed; a longer name is cut to maxLength units
// (never inside a surrogate pair), and blanks the cut leaves at its end go too.
Text CleanName(TextView typed, size_t maxLength = kMaxNameLength);

// Appends text with every character above replaced by a space; what writers put between their
// own key and line feed, so that no value can split or corrupt a line.
void AppendLineSafe(Text& out, TextView text);
Text LineSafe(TextView text);

// A file name an export dialog proposes for a named item, in UTF-8: the name cleaned as above,
// each '/' made '_', and fallback for a name that is empty or names a folder ("." or "..").
std::string ProposedFileName(TextView name, const char* fallback);

// Bytes for the terminal (a path, a word the user typed): valid UTF-8 is kept but for the
// characters above, which show as \xNN (\u2028, \u2029), like each byte that is no UTF-8; so
// nothing written to a terminal can move its cursor, change its state or split a line.
std::string TerminalSafe(std::string_view bytes);

}  // namespace vexmo
