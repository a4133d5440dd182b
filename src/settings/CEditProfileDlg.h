// The rename dialog of a profile: shows the slot's name; on OK the slot takes the typed name.
#pragma once

#include "settings/CProfileNameDlg.h"

namespace vexmo {

class CEditProfileDlg : public CProfileNameDlg {
public:
    static constexpr int kLabelText = 144;

    CEditProfileDlg(ConfigModel& model, MainWindowLink& main, int slot);

protected:
    void Apply(const Text& name) override;
};

}  // namespace vexmo
