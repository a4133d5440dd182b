#include "settings/CAddProfileDlg.h"

#include "settings/ConfigModel.h"
#include "settings/ProfileList.h"

namespace vexmo {

CAddProfileDlg::CAddProfileDlg(ConfigModel& model, MainWindowLink& main, int slot)
    : CProfileNameDlg("CAddProfileDlg", model, main, slot, kLabelText, Text()) {}

void CAddProfileDlg::Apply(const Text& name) {
    ProfileList list = ProfileList::Read(model_.settings);
    // The slot must still be the next free one: the list may have changed while the dialog was
    // open (timers keep running).
    if (list.nextFree() != slot_ || !list.Add()) return;
    list.Write(model_.settings);
    ProfileRecord& record = model_.profiles[static_cast<size_t>(slot_)];
    ResetProfile(record, slot_, model_.language, model_.sensorId);
    record.setValue(kProfileName, name);
}

}  // namespace vexmo
