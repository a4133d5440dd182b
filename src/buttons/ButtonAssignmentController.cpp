/*
 * Drives button assignment from the main window's messages; OnMessage dispatches slot clicks and
 * hovers, menu choices, deactivations and dialog requests. The button menu and its five submenus
 * live in the menu owner's popup slots, which buttonMenu() and submenu() read through host_ on
 * every call. A popup's choice reaches Assign directly. Shortcut, fire-key and macro choices take
 * two rounds: the choice message records the target slot and posts a run message, and a later
 * result message applies the dialog's function to that recorded slot. Assign stores the function
 * in the current profile, then enforces the left-click rule before uploading or warning.
 */
#include "buttons/ButtonAssignmentController.h"

#include <array>

#include "buttons/AssignmentHost.h"
#include "buttons/AssignmentMessages.h"
#include "buttons/AssignmentRules.h"
#include "buttons/CComboPopup.h"
#include "buttons/CFireKeyDlg.h"
#include "buttons/CShortcutDlg.h"
#include "buttons/CSubmenuPopup.h"
#include "device/ConfigUploader.h"
#include "macros/CMacroSelectDlg.h"
#include "macros/CurrentMacroLocation.h"
#include "platform/Services.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowLink.h"
#include "ui/CComboButton.h"
#include "ui/CDlgBase.h"
#include "ui/UiEnvironment.h"

namespace vexmo {

namespace {

// The five submenus, in the order that the close, raise and message loops visit them.
constexpr std::array kSubmenus = {ButtonSubmenu::DpiAction, ButtonSubmenu::Multimedia,
                                  ButtonSubmenu::Office, ButtonSubmenu::WindowManagement,
                                  ButtonSubmenu::DpiLock};
// The slot control's number minus this is the mouse button (1..6).
constexpr int kHighlightBase = 2012;
// Design height the placement keeps free below a menu, and its design size when created.
constexpr double kMenuRoom = 314;
// Distance in design units, multiplied by uiScale, that the button menu's top sits above the
// slot's bottom; MovedTop adds it back when the menu has to move up.
constexpr double kMenuGap = 20;
// Horizontal design offset: from the slot's left edge for the button menu and from its right edge
// for a submenu.
constexpr double kMenuLeft = 161;
constexpr double kCreateSize = 300;
// A macro function: language text 190 before the macro's name, code 0x90 0x00 0x00.
constexpr int kMacroPrefixText = 190;
constexpr ButtonCode kMacroCode = {0x90, 0x00, 0x00};

// A submenu's popup slot is kFirstSubmenuSlot plus its enum value, kept apart from kMenuSlot (0).
int SubmenuSlot(ButtonSubmenu which) {
    return assign::kFirstSubmenuSlot + static_cast<int>(which);
}

// Truncates toward zero, as static_cast does: 19.8 gives 19 and -0.5 gives 0.
int Trunc(double v) {
    return static_cast<int>(v);
}

// The button menu's top before any move, and whether it must move up to stay on the screen.
int PlainTop(const Rect& slot, double s) {
    // With slot.bottom 400 and scale 1.5, the plain top is 400 - 30 = 370.
    return Trunc(slot.bottom - kMenuGap * s);
}
// The menu runs off when its screen top plus the scaled room exceeds screenBottom. With y 370,
// window top 500, scale 1.5 and screenBottom 1080: 370 + 500 + 471 = 1341 > 1080.
bool RunsOffScreen(int y, int windowTop, int screenBottom, double s) {
    return y + windowTop + kMenuRoom * s > screenBottom;
}
// For the same numbers, the overflow is 471 - (1080 - 370 - 500) = 261, so the top becomes 370 +
// 30 - 261 = 139.
int MovedTop(int y, int windowTop, int screenBottom, double s) {
    return Trunc(y + kMenuGap * s - (kMenuRoom * s - (screenBottom - y - windowTop)));
}

// lparam points at the popup's choice record. A null record yields a default ButtonFunction;
// otherwise the function is built from the record's text and code.
ButtonFunction FromChoice(intptr_t record) {
    const auto* choice = reinterpret_cast<const ui::PopupChoice*>(record);
    return choice != nullptr ? ButtonFunction{choice->text, choice->code} : ButtonFunction{};
}

}  // namespace

int ButtonAssignmentController::MenuTop(const Rect& slot, int windowTop, int screenBottom,
                                        double scale) {
    const int y = PlainTop(slot, scale);
    return RunsOffScreen(y, windowTop, screenBottom, scale)
               ? MovedTop(y, windowTop, screenBottom, scale)
               : y;
}

// When the button menu had to move up, the submenu is placed by its offset below the moved menu's
// top. Otherwise it is placed by its offset below the slot's bottom, not below PlainTop.
int ButtonAssignmentController::SubmenuTop(ButtonSubmenu which, const Rect& slot, int windowTop,
                                           int screenBottom, double scale) {
    const int y = PlainTop(slot, scale);
    if (RunsOffScreen(y, windowTop, screenBottom, scale)) {
        return Trunc(MovedTop(y, windowTop, screenBottom, scale) +
                     CSubmenuPopup::BelowMovedMenu(which) * scale);
    }
    return Trunc(CSubmenuPopup::BelowSlot(which) * scale + slot.bottom);
}

// Null when no button menu occupies slot 0.
ui::CWndPopup* ButtonAssignmentController::buttonMenu() const {
    return host_.menuOwner().Popup(assign::kMenuSlot);
}

ui::CWndPopup* ButtonAssignmentController::submenu(ButtonSubmenu which) const {
    return host_.menuOwner().Popup(SubmenuSlot(which));
}

// For most messages, wparam carries the slot control's identifier. Known ids return from the
// switch; only unknown ids reach the submenu loop below.
void ButtonAssignmentController::OnMessage(const platform::Message& message) {
    const int slotId = static_cast<int>(message.wparam);
    switch (message.id) {
        case assign::kSlotNotice:
            if (message.lparam == ui::kClicked) OpenButtonMenu(slotId);
            if (message.lparam == ui::kHoverEnter)
                host_.SetHighlightedButton(slotId - kHighlightBase);
            if (message.lparam == ui::kHoverLeave) host_.SetHighlightedButton(0);
            return;
        case assign::kMenuChoice:
            // wparam 0 with lparam 0 marks a press rather than a choice. A real choice passes -1
            // to ApplyChoice, because the button menu has no submenu to close.
            if (message.wparam == 0 && message.lparam == 0) {
                // A press on a mouse-button item: open submenus stay in front.
                for (ButtonSubmenu which : kSubmenus)
                    Raise(submenu(which));
            } else {
                ApplyChoice(slotId, FromChoice(message.lparam), -1);
            }
            return;
        case assign::kMenuDeactivated:
            MenuDeactivated(slotId, message.lparam);
            return;
        case assign::kPlainItemHovered:
            CloseSubmenus();
            Raise(buttonMenu());
            return;
        case assign::kShortcutChosen:
            PrepareDialog(slotId, assign::kRunShortcutDialog);
            return;
        case assign::kFireKeyChosen:
            PrepareDialog(slotId, assign::kRunFireKeyDialog);
            return;
        case assign::kMacroChosen:
            PrepareDialog(slotId, assign::kRunMacroDialog);
            return;
        case assign::kRunShortcutDialog:
            RunShortcutDialog();
            return;
        case assign::kRunFireKeyDialog:
            RunFireKeyDialog();
            return;
        case assign::kRunMacroDialog:
            RunMacroDialog();
            return;
        case assign::kMacroResult:
            ApplyMacroResult();
            return;
        case assign::kShortcutResult:
        case assign::kFireKeyResult:
            if (message.lparam != 0) {
                ApplyDialogResult(*reinterpret_cast<const ButtonFunction*>(message.lparam));
            }
            return;
        default:
            break;
    }
    // Each remaining id is compared with the open, choice and deactivation messages of every
    // submenu; an id that matches none is ignored.
    for (ButtonSubmenu which : kSubmenus) {
        if (message.id == CSubmenuPopup::OpenMessage(which)) {
            OpenSubmenu(which, slotId);
        } else if (message.id == CSubmenuPopup::ChoiceMessage(which)) {
            ApplyChoice(slotId, FromChoice(message.lparam), SubmenuSlot(which));
        } else if (message.id == ui::CWndPopup::DeactivationMessage(CSubmenuPopup::Kind(which))) {
            SubmenuDeactivated(which, slotId, message.lparam);
        }
    }
}

// Marks the slot open, places the menu below it (or moved up to fit the work area), closes any
// submenus, and replaces whatever menu held slot 0.
void ButtonAssignmentController::OpenButtonMenu(int slotId) {
    ui::CComboButton* slot = host_.buttonSlot(slotId);
    if (slot == nullptr) return;
    slot->SetMenuOpen(true);
    ui::CDlgBase& owner = host_.menuOwner();
    const double s = ui::Env().uiScale;
    const Rect c = slot->rect();
    const QRect screen = platform::services().workArea();
    // QRect's bottom() is inclusive, so adding 1 gives the first row below the work area, which
    // MenuTop compares against.
    const int y = MenuTop(c, owner.geometry().top(), screen.bottom() + 1, s);
    const int x = Trunc(kMenuLeft * s + c.left);
    const QPoint topLeft = owner.clientToScreen(QPoint(x, y));
    // The popup is created as a square kCreateSize on each side, scaled, at the computed screen
    // point.
    const Rect rect{topLeft.x(), topLeft.y(), Trunc(topLeft.x() + kCreateSize * s),
                    Trunc(topLeft.y() + kCreateSize * s)};

    // Another slot's menu gives way to this one.
    CloseSubmenus();
    // Only a menu of another slot returns its slot to the closed look. For the same slot,
    // MenuClosedFor would undo the SetMenuOpen(true) just applied.
    if (ui::CWndPopup* old = buttonMenu(); old != nullptr && old->ownerControlId() != slotId) {
        if (ui::CComboButton* oldSlot = host_.buttonSlot(old->ownerControlId())) {
            MenuClosedFor(*oldSlot);
        }
    }
    auto* menu = new CComboPopup(window_.model().language);
    // The popup is placed in its slot before Create. On failure, CloseMenu takes it out again and
    // the slot loses its open look.
    owner.SetPopup(assign::kMenuSlot, menu);
    if (!menu->Create(&owner, rect, assign::kMenuChoice, slotId)) {
        CloseMenu(assign::kMenuSlot);
        MenuClosedFor(*slot);
    }
}

void ButtonAssignmentController::OpenSubmenu(ButtonSubmenu which, int slotId) {
    // A submenu that is already open stays as it is; otherwise the others close first, so at most
    // one submenu is open.
    if (submenu(which) != nullptr) return;
    CloseSubmenus();
    ui::CComboButton* slot = host_.buttonSlot(slotId);
    if (slot == nullptr) return;
    ui::CDlgBase& owner = host_.menuOwner();
    const double s = ui::Env().uiScale;
    const Rect c = slot->rect();
    const QRect screen = platform::services().workArea();
    const int top = SubmenuTop(which, c, owner.geometry().top(), screen.bottom() + 1, s);
    const int left = Trunc(kMenuLeft * s + c.right);
    const QPoint topLeft = owner.clientToScreen(QPoint(left, top));
    const Rect rect{topLeft.x(), topLeft.y(), Trunc(topLeft.x() + kCreateSize * s),
                    Trunc(topLeft.y() + kCreateSize * s)};

    auto* popup = new CSubmenuPopup(which, window_.model().language);
    owner.SetPopup(SubmenuSlot(which), popup);
    // Choices come back as this submenu's ChoiceMessage, which the loop in OnMessage maps to
    // ApplyChoice with this popup slot.
    if (!popup->Create(&owner, rect, CSubmenuPopup::ChoiceMessage(which), slotId)) {
        CloseMenu(SubmenuSlot(which));
    }
}

void ButtonAssignmentController::CloseMenu(int popupSlot) {
    host_.menuOwner().ClosePopup(popupSlot);
}

// ClosePopup is called on every submenu slot, whether it is open or not.
void ButtonAssignmentController::CloseSubmenus() {
    for (ButtonSubmenu which : kSubmenus)
        CloseMenu(SubmenuSlot(which));
}

bool ButtonAssignmentController::AnySubmenuOpen() const {
    for (ButtonSubmenu which : kSubmenus) {
        if (submenu(which) != nullptr) return true;
    }
    return false;
}

void ButtonAssignmentController::CloseMenus() {
    CloseSubmenus();
    // The owner slot is read from the menu and restored before the menu closes, since the owner
    // identifier comes from the open menu.
    if (ui::CWndPopup* menu = buttonMenu()) {
        if (ui::CComboButton* slot = host_.buttonSlot(menu->ownerControlId())) {
            MenuClosedFor(*slot);
        }
        CloseMenu(assign::kMenuSlot);
    }
}

void ButtonAssignmentController::Raise(ui::CWndPopup* popup) {
    if (popup != nullptr && popup->exists()) popup->activate();
}

// The slot is repainted, then fed the owner's last pointer position as a mouse move so it can
// settle its hover state. When that call returns true, the slot is repainted again.
void ButtonAssignmentController::MenuClosedFor(ui::CComboButton& slot) {
    slot.SetMenuOpen(false);
    host_.menuOwner().invalidate(slot.qrect());
    // The slot held back its hover-leave notice while its menu was open.
    const QPoint last = host_.menuOwner().lastPoint();
    if (slot.OnMouseMove(0, last.x(), last.y())) host_.menuOwner().invalidate(slot.qrect());
}

void ButtonAssignmentController::ApplyChoice(int slotId, const ButtonFunction& function,
                                             int submenuSlot) {
    ui::CComboButton* slot = host_.buttonSlot(slotId);
    if (slot == nullptr) return;
    const ButtonFunction chosen = function;  // the record belongs to the popup
    // Both popups close before Assign, so Assign's repaint and any warning happen with no menu
    // open.
    CloseMenu(assign::kMenuSlot);
    if (submenuSlot >= 0) CloseMenu(submenuSlot);
    Assign(*slot, slotId, chosen);
}

// The shortcut and fire-key dialogs share keyDialogTarget_; only the macro dialog has its own
// target.
void ButtonAssignmentController::PrepareDialog(int slotId, uint32_t runMessage) {
    ui::CComboButton* slot = host_.buttonSlot(slotId);
    if (slot == nullptr) return;
    CloseMenu(assign::kMenuSlot);
    MenuClosedFor(*slot);
    (runMessage == assign::kRunMacroDialog ? macroDialogTarget_ : keyDialogTarget_) = slotId;
    // The dialog runs once the menu's own mouse handling has finished.
    window_.window().post(runMessage, 0, 0);
}

// Runs modally and assigns nothing itself; kShortcutResult later carries the chosen function to
// ApplyDialogResult.
void ButtonAssignmentController::RunShortcutDialog() {
    CShortcutDlg dialog(window_.model().language);
    dialog.DoModal(&window_.window());
}

void ButtonAssignmentController::RunFireKeyDialog() {
    // The callback is built before the dialog exists, so it reaches the dialog through self, which
    // is set right after construction. Calls made while self is still null are dropped. The
    // callback refers to locals, so it is only valid until this method returns.
    CFireKeyDlg* self = nullptr;
    CFireKeyDlg dialog(window_.model().language, [this, &self](int messageText) {
        if (self != nullptr) window_.Attention(*self, messageText);
    });
    self = &dialog;
    dialog.DoModal(&window_.window());
}

// Works like RunFireKeyDialog; the dialog also gets the macro library.
void ButtonAssignmentController::RunMacroDialog() {
    CMacroSelectDlg* self = nullptr;
    CMacroSelectDlg dialog(window_.model().language, window_.library(),
                           [this, &self](int messageText) {
                               if (self != nullptr) window_.Attention(*self, messageText);
                           });
    self = &dialog;
    dialog.DoModal(&window_.window());
}

// Acts only for an item in use that is not a folder and has a macro. The name is language text 190
// followed by the item's name, and the item's macro becomes the source of the button's macro copy.
void ButtonAssignmentController::ApplyMacroResult() {
    ui::CComboButton* slot = host_.buttonSlot(macroDialogTarget_);
    if (slot == nullptr) return;
    const MacroItem* item = window_.library().ItemAt(CurrentMacroLocation());
    if (item == nullptr || !item->isUsed() || item->isFolder == 1 || item->macro == nullptr) {
        return;
    }
    Text name = window_.model().language.text(kMacroPrefixText);
    name += item->name;
    Assign(*slot, macroDialogTarget_, ButtonFunction{name, kMacroCode}, item->macro.get());
}

// keyDialogTarget_ stays 0 until a dialog is prepared, and buttonSlot(0) is null, so an early
// result is ignored.
void ButtonAssignmentController::ApplyDialogResult(const ButtonFunction& function) {
    ui::CComboButton* slot = host_.buttonSlot(keyDialogTarget_);
    if (slot == nullptr) return;
    Assign(*slot, keyDialogTarget_, function);
}

// The slot shows the stored name, which may differ from function.name after cleaning. If
// EnsureLeftClick gave this button the left click back, the caption is read again, and a warning
// replaces the upload.
void ButtonAssignmentController::Assign(ui::CComboButton& slot, int slotId,
                                        const ButtonFunction& function, const MacroRecord* macro) {
    ConfigModel& model = window_.model();
    ProfileRecord& profile = model.currentProfile();
    StoreAssignment(profile, slotId, function.name, function.code, macro);
    // The caption as stored: cleaned like every name.
    slot.SetCaption(profile.buttons[static_cast<size_t>(slotId - kFirstButtonSlotControl)].name);
    MenuClosedFor(slot);
    // The buttons are uploaded only when some button still has the left click.
    if (EnsureLeftClick(profile, slotId, model.language) == LeftClickOutcome::UploadButtons) {
        window_.SettingsChanged(kUploadButtons);
    } else {
        slot.SetCaption(profile.button(slotId - kFirstButtonSlotControl)->name);
        host_.WarnLeftClickRestored();
    }
    host_.menuOwner().invalidate(slot.qrect());
}

// Ignores deactivations of any other popup kind; otherwise closes the menu and returns the slot to
// its closed look.
void ButtonAssignmentController::MenuDeactivated(int slotId, intptr_t kind) {
    if (kind != CComboPopup::kKind) return;
    ui::CWndPopup* menu = buttonMenu();
    ui::CComboButton* slot = host_.buttonSlot(slotId);
    // A menu already replaced or closed may still report; while a submenu is open the user is
    // moving between the two.
    if (menu == nullptr || menu->ownerControlId() != slotId || slot == nullptr ||
        AnySubmenuOpen()) {
        return;
    }
    CloseMenu(assign::kMenuSlot);
    MenuClosedFor(*slot);
}

// Reports for another kind, or for a submenu that is already closed, are ignored.
void ButtonAssignmentController::SubmenuDeactivated(ButtonSubmenu which, int slotId,
                                                    intptr_t kind) {
    if (kind != CSubmenuPopup::Kind(which) || submenu(which) == nullptr) return;
    // Back on the button menu: both stay.
    if (ui::CWndPopup* menu = buttonMenu(); menu != nullptr && menu->IsTracking()) return;
    ui::CComboButton* slot = host_.buttonSlot(slotId);
    // After this submenu closes, the button menu is closed too, unless another submenu is still
    // open.
    CloseMenu(SubmenuSlot(which));
    if (slot != nullptr) host_.menuOwner().invalidate(slot->qrect());
    if (!AnySubmenuOpen()) {
        CloseMenu(assign::kMenuSlot);
        if (slot != nullptr) MenuClosedFor(*slot);
    }
}

}  // namespace vexmo
