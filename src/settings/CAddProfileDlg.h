// The name dialog of a new profile: on OK the slot joins the listed profiles (last), with the
// factory settings and the typed name.
#pragma once

#include "settings/CProfileNameDlg.h"

namespace vexmo {

class CAddProfileDlg : public CProfileNameDlg {
public:
    static constexpr int kLabelText = 141;

    // slot: the unlisted slot the new profile takes.
    CAddProfileDlg(ConfigModel& model, MainWindowLink& main, int slot);

protected:
    void Apply(const Text& name) override;
};

}  // namespace vexmo
