/*
 * Cleans every name an imported profile record carries with CleanName, so each fits on one line of
 * the profile file and within the name length. The fallback name of the slot is cleaned as well
 * before it is used.
 */
#include "settings/ProfileName.h"

#include "settings/ProfileRecord.h"

namespace vexmo {

void CleanImportedNames(ProfileRecord& imported, TextView previousProfileName) {
    Text name = CleanName(imported.value(kProfileName));
    // The empty test runs on the cleaned name. A name made only of characters CleanName drops
    // therefore falls back too.
    imported.setValue(kProfileName, name.empty() ? CleanName(previousProfileName) : name);
    for (ButtonAssignment& button : imported.buttons) {
        button.name = CleanName(button.name);
        button.macro.name = CleanName(button.macro.name);
    }
    imported.pollingRateName = CleanName(imported.pollingRateName);
    imported.lighting1Name = CleanName(imported.lighting1Name);
    imported.lighting2Name = CleanName(imported.lighting2Name);
}

}  // namespace vexmo
