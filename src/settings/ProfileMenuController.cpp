#include "settings/ProfileMenuController.h"

#include <algorithm>

#include "base/UserText.h"
#include "device/ConfigUploader.h"
#include "platform/Services.h"
#include "settings/CAddProfileDlg.h"
#include "settings/CComboProfilePopup.h"
#include "settings/CEditProfileDlg.h"
#include "settings/CProfileRKeyPopup.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowIds.h"
#include "settings/MainWindowLink.h"
#include "settings/ProfileActions.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileList.h"
#include "settings/ProfileMenuHost.h"
#include "ui/CControlBase.h"
#include "ui/CDlgBase.h"
#include "ui/UiEnvironment.h"

namespace vexmo {

namespace {

// Distances of the menus from the profile menu button, in design units.
constexpr int kMenuRise = 201;      // the menu's top above the button's bottom
constexpr int kSubmenuShift = 225;  // the submenu's left from the button's left
constexpr int kSubmenuRoom = 94;    // room the submenu needs below its top
constexpr int kSubmenuLift = 74;    // its top above the screen's bottom when that room lacks
constexpr int kSubmenuBound = 300;

int scaled(int units) {
    return static_cast<int>(units * ui::Env().uiScale);
}

platform::FileDialogRequest ProfileFileRequest(const Text& title, std::string fileName) {
    return {title, {{u"psf file", "*.psf"}}, "psf", std::move(fileName)};
}

// The file name an export proposes for a profile name: cleaned like a name (no line breaks or
// other control characters, no blanks at the ends), no folder separators, never empty and never a
// name of the folder itself ("." or "..").
std::string FileNameFor(const Text& profileName) {
    return ProposedFileName(profileName, "profile") + ".psf";
}

}  // namespace

ProfileMenuController::ProfileMenuController(MainWindowLink& link, ProfileMenuHost& host)
    : link_(link), host_(host) {}

void ProfileMenuController::OnMessage(const platform::Message& message) {
    switch (message.id) {
        case id::kProfileMenu:
            OnButton(message.lparam);
            break;
        case kMenuChoice:
            OnMenuChoice(message.wparam, static_cast<int>(message.lparam));
            break;
        case kMenuDeactivated:
            // Opening the submenu takes the activation: the menu stays while a submenu is open.
            if (host_.dialog().Popup(kSubmenuSlot) == nullptr) host_.dialog().ClosePopup(kMenuSlot);
            break;
        case kSubmenuChoice:
            OnSubmenuChoice(message);
            break;
        case kSubmenuDeactivated:
            OnSubmenuDeactivated();
            break;
        default:
            break;
    }
}

void ProfileMenuController::OnButton(intptr_t event) {
    // The click that closes an open menu (its loss of activation) must not open it again: the
    // pointer's last movement over the button tells whether the menu was open. Where no window
    // manager moves the activation, that click closes the menu itself.
    if (event == ui::kHoverMove) {
        menuOpenAtLastMove_ = host_.dialog().Popup(kMenuSlot) != nullptr;
    } else if (event == ui::kClicked) {
        if (menuOpenAtLastMove_) {
            CloseMenus();
        } else {
            OpenMenu();
        }
        menuOpenAtLastMove_ = false;
    }
}

void ProfileMenuController::OpenMenu() {
    ConfigModel& model = link_.model();
    const ProfileList list = ProfileList::Read(model.settings);
    std::array<Text, ProfileList::kSlots> names;
    for (int p = 0; p < list.count(); ++p)
        names[static_cast<size_t>(p)] =
            model.profiles[static_cast<size_t>(list.slotAt(p))].value(kProfileName);
    const int currentPosition = list.positionOf(model.currentSlot());
    const int currentRow = currentPosition >= 0 && currentPosition < list.count()
                               ? currentPosition + CComboProfilePopup::kFirstProfileRow
                               : 0;

    ui::CDlgBase& dialog = host_.dialog();
    const ui::CControlBase* button = dialog.FindControl(id::kProfileMenu);
    if (button == nullptr) return;
    const QPoint topLeft = dialog.clientToScreen(
        QPoint(button->rect().left, button->rect().bottom - scaled(kMenuRise)));
    auto* menu = new CComboProfilePopup(model.language.text(kTitleText), names, currentRow,
                                        model.language.text(kAddText));
    dialog.SetPopup(kMenuSlot, menu);
    if (!menu->Open(&dialog, topLeft, id::kProfileMenu)) dialog.ClosePopup(kMenuSlot);
}

void ProfileMenuController::OnMenuChoice(uintptr_t code, int row) {
    if (row < CComboProfilePopup::kFirstProfileRow || row > CComboProfilePopup::kAddRow) return;
    const ProfileList list = ProfileList::Read(link_.model().settings);
    if (code == CComboProfilePopup::kClickCode) {
        host_.dialog().ClosePopup(kSubmenuSlot);
        host_.dialog().ClosePopup(kMenuSlot);
        if (row == CComboProfilePopup::kAddRow) {
            StartAction(list.full() ? kRefuse : kAdd, -1);
        } else if (const int position = row - CComboProfilePopup::kFirstProfileRow;
                   position < list.count()) {
            SwitchTo(list.slotAt(position));
        }
    } else if (code == CComboProfilePopup::kRightClickCode && row < CComboProfilePopup::kAddRow) {
        OpenSubmenu(row);
    }
}

void ProfileMenuController::OpenSubmenu(int row) {
    ConfigModel& model = link_.model();
    const ProfileList list = ProfileList::Read(model.settings);
    const int position = row - CComboProfilePopup::kFirstProfileRow;
    if (position < 0 || position >= list.count()) return;
    ui::CDlgBase& dialog = host_.dialog();
    const ui::CControlBase* button = dialog.FindControl(id::kProfileMenu);
    if (button == nullptr) return;

    const Rect& r = button->rect();
    int top = r.bottom - scaled(kMenuRise) + scaled(CComboProfilePopup::kRowHeight * (row - 1));
    const int screenHeight = platform::services().workArea().bottom() + 1;
    const int windowTop = dialog.geometry().top();
    if (top + windowTop + scaled(kSubmenuRoom) > screenHeight) {
        top = screenHeight - windowTop - scaled(kSubmenuLift);
    }
    const QPoint topLeft = dialog.clientToScreen(QPoint(r.left + scaled(kSubmenuShift), top));
    const Rect bound{topLeft.x(), topLeft.y(), topLeft.x() + scaled(kSubmenuBound),
                     topLeft.y() + scaled(kSubmenuBound)};

    dialog.ClosePopup(kSubmenuSlot);
    auto* submenu = new CProfileRKeyPopup(model.language);
    // In its slot before it opens: the menu's loss of activation then sees it open.
    dialog.SetPopup(kSubmenuSlot, submenu);
    const auto tag = static_cast<int>(kSubmenuTagBase) + list.slotAt(position);
    if (!submenu->Open(&dialog, bound, tag)) dialog.ClosePopup(kSubmenuSlot);
}

void ProfileMenuController::OnSubmenuChoice(const platform::Message& message) {
    const auto slot =
        static_cast<intptr_t>(message.wparam) - static_cast<intptr_t>(kSubmenuTagBase);
    if (slot < 0 || slot >= ProfileList::kSlots || message.lparam == 0) return;
    const auto* choice = reinterpret_cast<const ui::PopupChoice*>(message.lparam);
    const uint8_t code = choice->code[0];
    if (code > kDelete) return;
    CloseMenus();
    StartAction(static_cast<Action>(code), static_cast<int>(slot));
}

void ProfileMenuController::OnSubmenuDeactivated() {
    ui::CDlgBase& dialog = host_.dialog();
    const ui::CWndPopup* submenu = dialog.Popup(kSubmenuSlot);
    if (submenu == nullptr || submenu->IsTracking()) return;
    // A click back on the profile menu (say, a right-click on another profile) keeps it open.
    const ui::CWndPopup* menu = dialog.Popup(kMenuSlot);
    dialog.ClosePopup(kSubmenuSlot);
    if (menu == nullptr || !menu->IsTracking()) dialog.ClosePopup(kMenuSlot);
}

void ProfileMenuController::CloseMenus() {
    host_.dialog().ClosePopup(kSubmenuSlot);
    host_.dialog().ClosePopup(kMenuSlot);
}

void ProfileMenuController::SwitchTo(int slot) {
    // Written to the settings file by the save that follows the upload.
    if (!SwitchToSlot(link_.model(), slot)) return;
    link_.refreshDisplay();
    // Everything the profile holds; the upload sends only what differs from the mouse.
    link_.SettingsChanged(kUploadAll);
}

void ProfileMenuController::StartAction(Action action, int slot) {
    action_ = action;
    actionSlot_ = slot;
    link_.window().setTimer(kActionTimer, kActionDelayMs);
}

void ProfileMenuController::OnActionTimer() {
    link_.window().killTimer(kActionTimer);
    const int slot = actionSlot_;
    const bool slotValid = slot >= 0 && slot < ProfileList::kSlots;
    switch (action_) {
        case kImport:
            if (slotValid) Import(slot);
            break;
        case kExport:
            if (slotValid) Export(slot);
            break;
        case kRename:
            if (slotValid) Rename(slot);
            break;
        case kDelete:
            if (slotValid) Delete(slot);
            break;
        case kAdd:
            Add();
            break;
        case kRefuse:
            Warn(kFiveListedText);
            break;
    }
}

void ProfileMenuController::Import(int slot) {
    ConfigModel& model = link_.model();
    const auto path = platform::services().openFile(
        ProfileFileRequest(model.language.text(kImportTitle),
                           lastFolder_.empty() ? std::string() : lastFolder_ + "/"));
    if (!path) return;
    RememberFolder(*path);
    // A file that is not a whole profile changes nothing.
    const ProfileImport imported = ImportProfileFile(model, slot, *path, &link_.library());
    if (!imported) {
        Warn(kImportRefusedText);
        return;
    }
    TakeImported(slot);
    // What the rules corrected: each broken rule once, in the order of the rules.
    std::vector<ProfileCorrection> told = imported.corrections;
    std::stable_sort(
        told.begin(), told.end(),
        [](const ProfileCorrection& a, const ProfileCorrection& b) { return a.rule < b.rule; });
    told.erase(std::unique(told.begin(), told.end(),
                           [](const ProfileCorrection& a, const ProfileCorrection& b) {
                               return a.rule == b.rule;
                           }),
               told.end());
    for (const ProfileCorrection& correction : told)
        link_.Attention(link_.window(), model.language.text(kCaptionText),
                        CorrectionNotice(correction, model.language));
}

SaveReport ProfileMenuController::TakeImported(int slot) {
    const SaveReport report = SaveAndRefresh();
    // The mouse must run what the window shows as the current profile.
    if (slot == link_.model().currentSlot()) link_.SettingsChanged(kUploadAll);
    return report;
}

void ProfileMenuController::Export(int slot) {
    ConfigModel& model = link_.model();
    const ProfileRecord& record = model.profiles[static_cast<size_t>(slot)];
    const std::string name = FileNameFor(record.value(kProfileName));
    const auto path = platform::services().saveFile(ProfileFileRequest(
        model.language.text(kExportTitle), lastFolder_.empty() ? name : lastFolder_ + "/" + name));
    if (!path) return;
    RememberFolder(*path);
    if (!SaveProfileFile(record, *path)) Warn(kExportFailedText);
}

void ProfileMenuController::Rename(int slot) {
    CEditProfileDlg dialog(link_.model(), link_, slot);
    if (dialog.DoModal(&host_.dialog()) == ui::CFramedDlg::kOk) SaveAndRefresh();
}

void ProfileMenuController::Delete(int slot) {
    ConfigModel& model = link_.model();
    if (slot == model.currentSlot()) {
        Warn(kCurrentNotDeletedText);
        return;
    }
    // A slot that is deleted is reset by the next "add": the question comes first.
    if (!IsListed(model, slot) || Warn(kConfirmDeleteText) != MainWindowLink::kOk) return;
    ProfileList list = ProfileList::Read(model.settings);
    if (!list.Remove(slot)) return;
    list.Write(model.settings);
    SaveAndRefresh();
}

void ProfileMenuController::Add() {
    const ProfileList list = ProfileList::Read(link_.model().settings);
    if (list.full()) return;
    CAddProfileDlg dialog(link_.model(), link_, list.nextFree());
    if (dialog.DoModal(&host_.dialog()) == ui::CFramedDlg::kOk) SaveAndRefresh();
}

SaveReport ProfileMenuController::SaveAndRefresh() {
    SaveReport report = host_.SaveFilesNow();
    link_.refreshDisplay();
    return report;
}

int ProfileMenuController::Warn(int message) {
    return link_.Attention(link_.window(), message);
}

void ProfileMenuController::RememberFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos)
        lastFolder_ = slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace vexmo
