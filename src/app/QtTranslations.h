// Qt's own texts (the file dialogs' "Look in", "File name", "Save", "Cancel" …) in the language
// the program's texts are in, from the Qt translations installed on the system.
#pragma once

namespace vexmo {

// Chinese: installs Qt's Chinese translations; English: removes them again, so Qt speaks its own
// English whatever the locale. True when Qt's texts are in that language afterwards (false when
// the Chinese translations are not installed).
bool UseQtTranslations(bool chinese);

}  // namespace vexmo
