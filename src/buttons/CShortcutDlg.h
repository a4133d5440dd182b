// The shortcut dialog: captures one key pressed on the keyboard (through a keyboard hook, so no
// field needs the focus) and combines it with the modifiers ticked in four check boxes. OK sends
// the main window the key combination (message 1036 with a ButtonFunction).
#pragma once

#include "base/LanguageTable.h"
#include "buttons/ButtonCatalogue.h"
#include "platform/KeyboardHook.h"
#include "ui/CCheckButton.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

class CShortcutDlg : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 140;
    static constexpr int kTitleId = 2013;  // also the modifiers' labels
    static constexpr int kKeyNameId = 2012;
    static constexpr int kOkId = 2010;
    static constexpr int kCancelId = 2011;
    static constexpr int kNoModifiersId = 2005;
    static constexpr int kCtrlId = 2006;
    static constexpr int kAltId = 2007;
    static constexpr int kShiftId = 2008;
    static constexpr int kWinId = 2009;

    explicit CShortcutDlg(const LanguageTable& language);
    ~CShortcutDlg() override;

    // The key captured last: its name (empty before any) and its keyboard usage (0 before any).
    const Text& keyName() const { return keyName_; }
    uint8_t keyUsage() const { return keyUsage_; }
    bool hookRunning() const { return hook_.started(); }

    bool OnInitDialog() override;
    void CreateControls(const Rect& client) override;
    intptr_t onMessage(const platform::Message& message) override;

protected:
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;
    void DrawContent(QPainter& painter) override;
    void Finish(int result) override;

private:
    void Capture(int vk, bool release);
    // The modifier bit of a left or right Ctrl, Shift, Alt or Win key; 0 for other keys.
    static uint8_t ModifierBit(int vk);
    // Ticks exactly the boxes of the held modifiers.
    void TickHeldModifiers();
    void Confirm();
    uint8_t TickedModifiers() const;

    const LanguageTable& language_;
    platform::KeyboardHook hook_;
    Text keyName_;
    uint8_t keyUsage_ = 0;
    uint8_t heldModifiers_ = 0;  // modifier keys down now, as modifier bits
    ButtonFunction result_;
    ui::CStaticText* keyLabel_ = nullptr;
    ui::CCheckButton* noModifiers_ = nullptr;
    ui::CCheckButton* ctrl_ = nullptr;
    ui::CCheckButton* shift_ = nullptr;
    ui::CCheckButton* alt_ = nullptr;
    ui::CCheckButton* win_ = nullptr;
};

}  // namespace vexmo
