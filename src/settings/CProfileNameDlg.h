// Base of the two profile name dialogs (add and rename): a label, a centred edit box with the
// focus and OK / Cancel. OK (or Enter) with an empty name warns and stays open; otherwise the
// subclass applies the name and the dialog ends with kOk. Escape does nothing. While open it is
// in the list of dialogs that close (as cancelled) when the program ends, so an exit or SIGTERM
// never waits on it.
#pragma once

#include <memory>

#include "base/LanguageTable.h"
#include "platform/EditField.h"
#include "settings/MainWindowLink.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

struct ConfigModel;

class CProfileNameDlg : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 140;
    static constexpr int kLabelId = 2012;
    static constexpr int kEditId = 2017;
    static constexpr int kOkId = 2010;
    static constexpr int kCancelId = 2011;
    static constexpr int kEmptyNameText = 147;
    static constexpr int kEmptyNameCaption = 480;  // "Warning!", "警告!" in Chinese

    // The name the dialog ended with (line breaks made spaces).
    const Text& chosenName() const { return chosen_; }

    void CreateControls(const Rect& client) override;

protected:
    // slot: the profile slot the name is for.
    CProfileNameDlg(std::string className, ConfigModel& model, MainWindowLink& main, int slot,
                    int labelText, Text initialName);

    // Applies an accepted (non-empty) name.
    virtual void Apply(const Text& name) = 0;

    void OnEnter() override { Accept(); }
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;

    ConfigModel& model_;
    const int slot_;
    const LanguageTable& language_;

private:
    void Accept();

    MainWindowLink& main_;
    int labelText_;
    Text initialName_;
    Text chosen_;
    std::unique_ptr<platform::EditField> edit_;
};

}  // namespace vexmo
