/*
 * Captures one key through a keyboard hook and combines it with four modifier boxes into a
 * key-combination function. The hook runs from a successful OnInitDialog until Finish or the
 * destructor stops it, and each key it reports arrives as a message that onMessage hands to
 * Capture. Capture keeps heldModifiers_ up to date, ticks the boxes of modifiers held with a key,
 * and stores the key's name and usage. Confirm reads the boxes through TickedModifiers, builds the
 * function with ShortcutFunction and sends the owner a pointer to result_.
 */
#include "buttons/CShortcutDlg.h"

#include <QPainter>

#include "buttons/AssignmentMessages.h"
#include "buttons/KeyTables.h"
#include "platform/Events.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kGrey = 0xB4B4B4;
constexpr Colour kBlack = 0x000000;
constexpr int kTitleText = 180;
constexpr int kTitleFontHeight = 18;
constexpr int kLabelFontHeight = 16;
constexpr int kKeyFontHeight = 22;
constexpr int kFirstKeyCode = 8;  // lower codes are not keys (a closing popup sends 0)
}  // namespace

CShortcutDlg::CShortcutDlg(const LanguageTable& language)
    : ui::CFramedDlg("CShortcutDlg", kDesignWidth, kDesignHeight), language_(language) {
    CloseWithProgram();
}

CShortcutDlg::~CShortcutDlg() {
    // Stops the hook also when the dialog is destroyed without passing through Finish.
    hook_.StopHook();
}

bool CShortcutDlg::OnInitDialog() {
    if (!ui::CFramedDlg::OnInitDialog()) return false;
    hook_.StartHook(*this);
    return true;
}

void CShortcutDlg::CreateControls(const Rect&) {
    SetFrame(ui::LoadSkinBitmap("skins/Frame_common.bmp"));
    AddText(kTitleId, Design(20, 3, 230, 27), language_.text(kTitleText), kWhite, ui::kTextLeft,
            ui::Scaled(kTitleFontHeight));
    AddCloseButton(Design(405, 4, 420, 19));
    AddTextButton(kOkId, Design(260, 110, 329, 130), language_.text(4));
    AddTextButton(kCancelId, Design(350, 110, 419, 130), language_.text(5));
    // Check boxes are made with empty text and three state images; the modifier boxes get their
    // labels as separate texts beside them.
    const auto check = [&](int id, const Rect& rect) {
        auto* box = AddControl(
            0, std::make_unique<ui::CCheckButton>(this, id, rect, Text{}, true, true, false));
        box->images().LoadStates("skins/check_nr.png", "skins/check_ov.png", "skins/check_dn.png");
        return box;
    };
    // The switch that turns the modifiers off lies on the lower edge of the dialog.
    noModifiers_ = check(kNoModifiersId, Design(22, 139, 33, 150));
    const auto modifier = [&](int id, int left, const char16_t* label) {
        auto* box = check(id, Design(left, 72, left + 11, 83));
        // The labels reach up to the next box, so that no face cuts "Shift".
        AddText(kTitleId, Design(left + 15, 70, left + 56, 88), label, kGrey, ui::kTextLeft,
                ui::Scaled(kLabelFontHeight), u"Tahoma");
        return box;
    };
    shift_ = modifier(kShiftId, 25, u"Shift");
    ctrl_ = modifier(kCtrlId, 82, u"Ctrl");
    alt_ = modifier(kAltId, 139, u"Alt");
    win_ = modifier(kWinId, 196, u"Win");
    // The key label starts with keyName_, which is empty until a key is captured; Capture replaces
    // its text.
    keyLabel_ = AddText(kKeyNameId, Design(25, 35, 183, 57), keyName_, kBlack,
                        ui::kTextCenter | ui::kTextVCenter | ui::kTextSingleLine,
                        ui::Scaled(kKeyFontHeight), u"Tahoma");
}

void CShortcutDlg::DrawContent(QPainter& painter) {
    // The white field behind the key's name.
    painter.fillRect(ui::ToQRect(Design(22, 35, 179, 57)), ui::ToQColor(kWhite));
}

intptr_t CShortcutDlg::onMessage(const platform::Message& message) {
    if (message.id == platform::kHookKeyMessage) {
        // The low byte of wparam is the key's virtual-key code, and the release bit of lparam
        // tells a release from a press.
        Capture(static_cast<int>(message.wparam & 0xFF),
                (message.lparam & platform::kHookReleaseBit) != 0);
        return 0;
    }
    return ui::CFramedDlg::onMessage(message);
}

uint8_t CShortcutDlg::ModifierBit(int vk) {
    switch (vk) {
        case 0xA0:
        case 0xA1:
            return kModifierShift;
        case 0xA2:
        case 0xA3:
            return kModifierCtrl;
        case 0xA4:
        case 0xA5:
            return kModifierAlt;
        case 0x5B:
        case 0x5C:
            return kModifierWin;
        default:
            return 0;
    }
}

void CShortcutDlg::TickHeldModifiers() {
    const std::pair<ui::CCheckButton*, uint8_t> boxes[] = {{ctrl_, kModifierCtrl},
                                                           {shift_, kModifierShift},
                                                           {alt_, kModifierAlt},
                                                           {win_, kModifierWin}};
    for (const auto& [box, bit] : boxes) {
        // Only boxes whose tick differs from the held bit are changed and repainted.
        if (box == nullptr || box->ticked() == ((heldModifiers_ & bit) != 0)) continue;
        box->SetTicked((heldModifiers_ & bit) != 0);
        invalidate(box->qrect());
    }
}

void CShortcutDlg::Capture(int vk, bool release) {
    // A modifier key alone names nothing: it is remembered while held, and a key pressed with
    // modifiers held ticks exactly their boxes, as the user typed the combination. A key pressed
    // alone keeps the boxes the user ticked. Presses and releases alike name the key.
    if (const uint8_t bit = ModifierBit(vk)) {
        // Modifier keys return before the key name changes, so pressing Ctrl alone leaves the
        // shown key as it was.
        heldModifiers_ = release ? heldModifiers_ & ~bit : heldModifiers_ | bit;
        return;
    }
    if (vk < kFirstKeyCode) return;
    // Example: with Ctrl and Shift held, pressing A sets heldModifiers_ to 3 and ticks exactly
    // Ctrl and Shift. Releasing A later changes no boxes but names A again.
    if (!release && heldModifiers_ != 0) TickHeldModifiers();
    keyName_ = KeyName(static_cast<uint8_t>(vk));
    keyUsage_ = KeyUsage(static_cast<uint8_t>(vk));
    if (keyLabel_ != nullptr) {
        keyLabel_->SetLabel(keyName_);
        invalidate(keyLabel_->qrect());
    }
}

uint8_t CShortcutDlg::TickedModifiers() const {
    // The no-modifiers switch wins over the four boxes, even when some of them are ticked.
    if (noModifiers_->ticked()) return 0;
    uint8_t bits = 0;
    if (ctrl_->ticked()) bits |= kModifierCtrl;
    if (shift_->ticked()) bits |= kModifierShift;
    if (alt_->ticked()) bits |= kModifierAlt;
    if (win_->ticked()) bits |= kModifierWin;
    return bits;
}

void CShortcutDlg::Confirm() {
    if (owner() != nullptr) {
        // With no ticked modifiers and no captured key, ShortcutFunction gives nullopt and nothing
        // is sent, but the dialog still finishes with kOk.
        if (auto function = ShortcutFunction(TickedModifiers(), keyName_, keyUsage_)) {
            result_ = std::move(*function);
            owner()->send(assign::kShortcutResult, kOkId, reinterpret_cast<intptr_t>(&result_));
        }
    }
    Finish(kOk);
}

void CShortcutDlg::OnControl(int id, uintptr_t, intptr_t event) {
    if (event != ui::kClicked) return;
    switch (id) {
        case kOkId:
            Confirm();
            break;
        case kCancelId:
            Finish(kCancel);
            break;
        case kNoModifiersId:
            // The four boxes are disabled while the switch is ticked and enabled again when it is
            // not; each one is repainted.
            for (ui::CCheckButton* box : {ctrl_, shift_, alt_, win_}) {
                box->SetDisabled(noModifiers_->ticked());
                invalidate(box->qrect());
            }
            break;
        default:
            break;
    }
}

void CShortcutDlg::Finish(int result) {
    hook_.StopHook();
    ui::CFramedDlg::Finish(result);
}

}  // namespace vexmo
