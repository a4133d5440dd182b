/*
 * Renames an existing profile: the dialog opens showing the slot's current name, and Apply writes
 * the accepted name back into that same slot's record.
 */
#include "settings/CEditProfileDlg.h"

#include "settings/ConfigModel.h"

namespace vexmo {

// slot indexes model.profiles unchecked, so it must be a valid slot.
CEditProfileDlg::CEditProfileDlg(ConfigModel& model, MainWindowLink& main, int slot)
    : CProfileNameDlg("CEditProfileDlg", model, main, slot, kLabelText,
                      model.profiles[static_cast<size_t>(slot)].value(kProfileName)) {}

void CEditProfileDlg::Apply(const Text& name) {
    model_.profiles[static_cast<size_t>(slot_)].setValue(kProfileName, name);
}

}  // namespace vexmo
