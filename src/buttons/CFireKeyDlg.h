// The fire-key dialog: two typed numbers (the first 5 to 255, the second 0 to 255) make a fire
// key. Values above 255 are put back to 255 within 100 ms with a warning; OK refuses a first
// value below 5 and otherwise sends the main window the function (message 1063 with a
// ButtonFunction).
#pragma once

#include <functional>
#include <memory>

#include "base/LanguageTable.h"
#include "buttons/ButtonCatalogue.h"
#include "platform/EditField.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

class CFireKeyDlg : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 140;
    static constexpr int kTextId = 2012;  // the title and the three labels
    static constexpr int kOkId = 2010;
    static constexpr int kHiddenCancelId = 2011;
    static constexpr int kFirstEditId = 2017;
    static constexpr int kSecondEditId = 2018;
    static constexpr int kCheckTimer = 1;
    static constexpr int kCheckPeriodMs = 100;

    // Language texts of the warnings.
    static constexpr int kFirstOutOfRange = 174;
    static constexpr int kNotADigit = 175;
    static constexpr int kSecondOutOfRange = 176;

    // warn shows a modal warning with the given message text over this dialog.
    CFireKeyDlg(const LanguageTable& language, std::function<void(int messageText)> warn);

    // A field's value read as the C library reads a decimal number ("12a" is 12, "a" is 0).
    long FirstValue() const;
    long SecondValue() const;

    bool OnInitDialog() override;
    void CreateControls(const Rect& client) override;
    void onTimer(int id) override;
    intptr_t onMessage(const platform::Message& message) override;
    // Typed characters other than digits and backspace are warned about (and still typed);
    // Enter does nothing, Escape closes the dialog as its close button does.
    bool filterKey(const platform::KeyEvent& event) override;

protected:
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;
    void Finish(int result) override;
    void OnEscape() override { Finish(kCancel); }

private:
    void CheckValues();
    void Confirm();

    const LanguageTable& language_;
    std::function<void(int)> warn_;
    std::unique_ptr<platform::EditField> first_;
    std::unique_ptr<platform::EditField> second_;
    ButtonFunction result_;
};

}  // namespace vexmo
