/*
 * Runs the macro manager. The left list shows the library tree through treeRows_, read from the
 * main library and the shared CurrentMacroLocation. The right list shows the actions of selected_
 * through actionRows_. Refresh works out selected_ from the current location and brings the scroll
 * bars, loop radios and repeat box into line. A choice in a popup is only stored; a posted
 * kRunPendingMessage runs it after the popup has closed. While recording, a keyboard hook feeds
 * MacroRecorder into selected_ and most controls are disabled. Every modal editor or file dialog
 * is followed by an exists() check before the dialog is used again.
 */
#include "macros/CMacroManagerDlg.h"

#include <algorithm>
#include <cmath>

#include "base/UserText.h"
#include "buttons/KeyTables.h"
#include "macros/CActionKeyModifyDlg.h"
#include "macros/CActionTimeModifyDlg.h"
#include "macros/CComboActionInsertPopup.h"
#include "macros/CMacroKeyOrFolderNameDlg.h"
#include "macros/CMacroKeyRenameDlg.h"
#include "macros/CMacroListPopup.h"
#include "macros/CurrentMacroLocation.h"
#include "macros/MacroEditing.h"
#include "macros/MacroExchange.h"
#include "macros/MacroLibraryFile.h"
#include "macros/MacroLibraryStore.h"
#include "platform/Services.h"
#include "settings/ConfigModel.h"
#include "ui/CCheckButton.h"
#include "ui/CComboButton.h"
#include "ui/CEditShowList.h"
#include "ui/CImageShowList.h"
#include "ui/CRadioButton.h"
#include "ui/CVScrollBar.h"
#include "ui/ListRows.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {

// Texts of the messages.
constexpr int kTextDigitsOnly = 175;
constexpr int kTextConfirmDelete = 232;
constexpr int kTextNoItem = 233;
constexpr int kTextNoMacro = 234;
constexpr int kTextStepLimit = 235;
constexpr int kTextNoMacroToInsert = 236;
constexpr int kTextTooManySteps = 237;
constexpr int kTextNameExists = 241;
constexpr int kTextNamedClash = 413;
// The longest part of a name a one-line message quotes; a longer one ends with "…".
constexpr size_t kQuotedNameLength = 8;
constexpr int kTextEmptyName = 242;
constexpr int kTextMacroInUse = 257;
constexpr int kTextNoMacroInFile = 450;
constexpr int kTextExportFailed = 451;
constexpr int kTextNotAMacroFile = 452;
constexpr int kTextNoRoom = 443;
constexpr int kTextLeftOut = 444;
constexpr int kTextCaption = 150;
constexpr int kTitleExportOne = 253;
constexpr int kTitleImportOne = 254;
constexpr int kTitleExportAll = 255;
constexpr int kTitleImportAll = 256;

// Posted to itself: run what a popup chose once the popup has closed.
constexpr uint32_t kRunPendingMessage = 0x7F20;

constexpr Colour kListFrameColour = 0x949494;
constexpr Colour kTitleColour = 0xB4B4B4;
constexpr Colour kRepeatText = 0xB4B4B4;
constexpr Colour kRepeatBackground = 0x141414;
constexpr double kEditFontPoints = 10.0;
// The repeat box is hidden by moving it this many scaled pixels to the right of its place, not by
// destroying it.
constexpr int kOffscreenShift = 1000;
// The first code byte of a button assigned to a macro; DeleteItem refuses to delete a macro that
// such a button uses.
constexpr uint8_t kMacroFunction = 0x90;
// The key that a newly inserted press and release carry until the key editor replaces it.
constexpr uint8_t kPlaceholderKey = 0x41;
constexpr uint32_t kInsertedDelayMs = 100;
constexpr uint32_t kKeyInsertDelayMs = 50;
// These are the loopType values stored in a macro: held is 1, toggle is 4 and count is 2. Only
// count uses loopNum and the repeat box.
constexpr int kLoopTypeHeld = 1;
constexpr int kLoopTypeToggle = 4;
constexpr int kLoopTypeCount = 2;

bool IsDigit(char16_t ch) {
    return ch >= u'0' && ch <= u'9';
}

// The file dialog of one macro (.mkf) or of many (.mbf).
platform::FileDialogRequest MacroFileRequest(const Text& title, bool all, std::string fileName) {
    // Selects the file type: all true asks for a .mbf file, and all false asks for a .mkf file.
    if (all) return {title, {{u"mbf file", "*.mbf"}}, "mbf", std::move(fileName)};
    return {title, {{u"mkf file", "*.mkf"}}, "mkf", std::move(fileName)};
}

}  // namespace

// treeRows_ shares the library and the global CurrentMacroLocation with Refresh and the item
// commands, so a click in the tree moves the location that those commands act on.
CMacroManagerDlg::CMacroManagerDlg(MainWindowLink& main, MacroWindowLink& link)
    : ui::CFramedDlg("CMacroManagerDlg", kDesignWidth, kDesignHeight),
      main_(main),
      link_(link),
      library_(main.library()),
      treeRows_(main.library(), CurrentMacroLocation()),
      actionRows_([](uint8_t code) { return KeyName(code); }) {
    CloseWithProgram();
}

CMacroManagerDlg::~CMacroManagerDlg() {
    // The hook is stopped even when no recording is running; StopHook is called in the same way
    // from several places.
    hook_.StopHook();
    repeat_.reset();
}

bool CMacroManagerDlg::OnInitDialog() {
    // Folders are collapsed and the location cleared before the base class builds the controls, so
    // the window opens with the tree closed and no macro selected.
    library_.CollapseAllFolders();
    CurrentMacroLocation() = MacroLocation::none();
    const bool ok = ui::CFramedDlg::OnInitDialog();
    Refresh();
    // The repeat text is selected so that typing replaces it.
    if (repeat_ != nullptr) repeat_->selectAll();
    return ok;
}

void CMacroManagerDlg::CreateControls(const Rect&) {
    const ConfigModel& model = main_.model();
    const LanguageTable& language = model.language;
    SetFrame(ui::LoadSkinBitmap("skins/Frame_Macro_Manager.bmp"));

    AddText(2025, Design(24, 35, 124, 52), language.text(191), kTitleColour, ui::kTextLeft);
    AddText(2026, Design(189, 35, 289, 52), language.text(192), kTitleColour, ui::kTextLeft);
    // The labels of the record-delays box and the loop radios start close after them and end
    // inside the well that frames the column, clear of its line.
    AddText(2027, Design(386, 84, 508, 102), language.text(193), kTitleColour, ui::kTextLeft);
    AddText(2028, Design(386, 113, 508, 130), language.text(194), kTitleColour, ui::kTextLeft);
    AddText(2029, Design(386, 141, 508, 158), language.text(195), kTitleColour, ui::kTextLeft);
    AddText(2030, Design(386, 169, 508, 186), language.text(196), kTitleColour, ui::kTextLeft);
    AddCloseButton(Design(505, 3, 520, 18));

    // The record toggle's checked state starts and stops recording in OnControl.
    record_ = AddControl(0, std::make_unique<ui::CCheckButton>(
                                this, kRecordId, Design(370, 53, 460, 71), Text(), true, true,
                                false, language.text(198), language.text(199), 1));
    record_->images().LoadStates("skins/macro_record_nr.png", "skins/macro_record_nr.png",
                                 "skins/macro_record_dn.png");
    record_->SetTickedColourWhite();
    recordDelays_ = AddControl(
        0, std::make_unique<ui::CCheckButton>(this, kRecordDelaysId, Design(370, 86, 381, 97),
                                              Text(), true, true, false));
    recordDelays_->images().LoadStates("skins/check_nr.png", "skins/check_ov.png",
                                       "skins/check_dn.png");
    // The three loop radios are 28 design units apart and share one radio group, which
    // ShowLoopRadios clears as a whole.
    const int radioTops[] = {113, 141, 169};
    const int radioIds[] = {kLoopHeldId, kLoopToggleId, kLoopCountId};
    for (int i = 0; i < 3; ++i) {
        auto* radio =
            AddControl(0, std::make_unique<ui::CRadioButton>(
                              this, radioIds[i], Design(368, radioTops[i], 383, radioTops[i] + 15),
                              Text(), true, true, false));
        radio->images().LoadStates("skins/radio_nr.png", "skins/radio_ov.png",
                                   "skins/radio_dn.png");
    }
    AddText(2026, Design(370, 230, 470, 247), language.text(197), kTitleColour, ui::kTextLeft);
    // The insert combo reports through kInsertButtonMessage, which onMessage answers by opening
    // the insert popup.
    insert_ = AddControl(0, std::make_unique<ui::CComboButton>(
                                this, kInsertButtonMessage, kInsertId, Design(370, 250, 487, 264),
                                Text(), 1, true, true, false, 0, Text()));
    insert_->ResetHover();
    insert_->LoadNormalImage("skins/combo3_nr.png");
    insert_->LoadHoverImage("skins/combo3_ov.png");

    // The tree list draws its rows from treeRows_, which are taken from the library.
    tree_ = AddControl(0, std::make_unique<ui::CEditShowList>(this, Design(25, 54, 168, 323),
                                                              &treeRows_, true, true, false));
    tree_->LoadFolderImages("skins/foldr_open.png", "skins/foldr_close.png");
    treeBar_ =
        AddControl(0, std::make_unique<ui::CVScrollBar>(this, kTreeBarId, Design(169, 53, 187, 324),
                                                        Text(), true, true, false));
    actions_ = AddControl(0, std::make_unique<ui::CImageShowList>(this, Design(190, 54, 333, 323),
                                                                  true, true, false));
    actions_->LoadIcons("skins/macro_time.png", "skins/macro_up.png", "skins/macro_down.png");
    // The action list draws its rows from actionRows_, which Refresh points at the selected macro.
    actions_->SetRows(&actionRows_);
    actionBar_ = AddControl(
        0, std::make_unique<ui::CVScrollBar>(this, kActionBarId, Design(334, 53, 352, 324), Text(),
                                             true, true, false));

    AddTextButton(kNewMacroId, Design(24, 333, 89, 356), language.text(200));
    AddTextButton(kDeleteItemId, Design(104, 333, 169, 356), language.text(202));
    AddTextButton(kModifyActionId, Design(189, 333, 254, 356), language.text(201));
    AddTextButton(kDeleteActionId, Design(269, 333, 334, 356), language.text(202));

    // The home rectangle is kept so that PlaceRepeatEdit can move the box away and back.
    repeatHome_ = ui::ToQRect(Design(392, 190, 470, 210));
    repeat_ = createEditField(kRepeatEditId, repeatHome_);
    // When the field cannot be created, repeat_ stays null and every repeat feature below is
    // skipped.
    if (repeat_ != nullptr) {
        repeat_->setFont(ui::MakeEditFieldFont(kEditFontPoints));
        repeat_->setCentred(true);
        repeat_->setColours(ui::ToQColor(kRepeatText), ui::ToQColor(kRepeatBackground));
    }
}

void CMacroManagerDlg::DrawContent(QPainter& painter) {
    painter.save();
    painter.setPen(ui::ToQColor(kListFrameColour));
    painter.setBrush(Qt::NoBrush);
    for (const Rect& frame : {Design(24, 53, 169, 324), Design(189, 53, 334, 324)}) {
        // Each rectangle is shrunk by one pixel on the right and bottom, because a one-pixel
        // outline reaches one pixel past the rectangle's width and height.
        painter.drawRect(ui::ToQRect(frame).adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

// --- refresh ---

void CMacroManagerDlg::Refresh() {
    const MacroItem* item = library_.ItemAt(CurrentMacroLocation());
    // Only a used item that is not a folder gives a macro; a folder, an empty slot or no location
    // gives null.
    MacroRecord* macro =
        item != nullptr && item->isUsed() && item->isFolder != 1 ? item->macro.get() : nullptr;
    // The action list's selection and scroll are reset only when the macro changes, so refreshing
    // the same macro keeps its place.
    if (macro != selected_) {
        selected_ = macro;
        actionRows_.SetMacro(macro);
        actions_->SetSelected(-1);
        actions_->SetFirstVisible(0);
        invalidate(actions_->qrect());
    }
    UpdateActionBar();
    UpdateTreeBar();
    ShowLoopRadios();
    // The repeat box is shown only for a count loop and is moved away otherwise.
    PlaceRepeatEdit(selected_ != nullptr && selected_->loopType == kLoopTypeCount);
}

void CMacroManagerDlg::ShowLoopRadios() {
    // Radio checks live in a shared bitmask. The loop group's bits are cleared first, then the bit
    // of the macro's loop mode is set. With no macro, no loop radio is marked.
    uint32_t& mask = ui::Env().masks.radio;
    mask &= ~ui::CRadioButton::GroupOf(kLoopHeldId);
    if (selected_ != nullptr) {
        const int radio = selected_->loopType == kLoopTypeHeld     ? kLoopHeldId
                          : selected_->loopType == kLoopTypeToggle ? kLoopToggleId
                          : selected_->loopType == kLoopTypeCount  ? kLoopCountId
                                                                   : 0;
        mask |= ui::CRadioButton::BitOf(radio);
    }
    for (int id : {kLoopHeldId, kLoopToggleId, kLoopCountId}) {
        if (const ui::CControlBase* radio = FindControl(id)) invalidate(radio->qrect());
    }
}

// Hiding moves the box off to the side. Showing moves it home and loads loopNum into it.
void CMacroManagerDlg::PlaceRepeatEdit(bool home) {
    if (repeat_ == nullptr) return;
    if (!home) {
        repeat_->setGeometry(repeatHome_.translated(ui::Scaled(kOffscreenShift), 0));
        return;
    }
    repeat_->setGeometry(repeatHome_);
    if (selected_ != nullptr) {
        // updatingRepeat_ makes onEditChanged ignore this change, since the text comes from the
        // macro and not from the user.
        updatingRepeat_ = true;
        repeat_->setText(formatDec(selected_->loopNum));
        updatingRepeat_ = false;
    }
    repeat_->selectAll();
}

void CMacroManagerDlg::SetAllEnabled(bool enabled) {
    for (const auto& control : Group(0)) {
        // The record toggle and the insert combo stay usable during recording, so recording can be
        // stopped and actions inserted.
        if (control->id() == kRecordId || control->id() == kInsertId) continue;
        control->SetDisabled(!enabled);
    }
    if (repeat_ != nullptr) {
        repeat_->setEnabled(enabled);
        // Focus goes back to the repeat box when the controls are enabled again.
        if (enabled) repeat_->setFocus();
    }
    invalidate();
}

// --- messages ---

intptr_t CMacroManagerDlg::onMessage(const platform::Message& message) {
    switch (message.id) {
        case platform::kHookKeyMessage:
            OnHookKey(message.wparam, message.lparam);
            return 0;
        case kInsertButtonMessage:
            if (message.lparam == ui::kClicked) OpenInsertPopup();
            return 0;
        case kInsertChosenMessage: {
            // lparam carries a pointer to the popup's choice; code[0] is the byte that the popup's
            // OnChoose sent.
            const auto* choice = reinterpret_cast<const ui::PopupChoice*>(message.lparam);
            // The choice is only stored while the popup is still open. The popup is closed and a
            // message is posted, so the action runs from the queue after the popup is gone.
            insertPending_ = true;
            pendingInsert_ = choice->code[0];
            insert_->SetMenuOpen(false);
            invalidate(insert_->qrect());
            ClosePopup(kInsertPopupSlot);
            post(kRunPendingMessage, 0, 0);
            return 0;
        }
        case kInsertClosedMessage:
            insert_->SetMenuOpen(false);
            invalidate(insert_->qrect());
            ClosePopup(kInsertPopupSlot);
            return 0;
        case kListChosenMessage: {
            const auto* choice = reinterpret_cast<const ui::PopupChoice*>(message.lparam);
            // A tree menu choice waits for RunPendingCommands in the same way as an insert choice.
            commandPending_ = true;
            pendingCommand_ = choice->code[0];
            ClosePopup(kListPopupSlot);
            post(kRunPendingMessage, 0, 0);
            return 0;
        }
        case kListClosedMessage:
            invalidate();
            ClosePopup(kListPopupSlot);
            return 0;
        case kRunPendingMessage:
            RunPendingCommands();
            return 0;
        default:
            break;
    }
    // A close button click is noted before the base class handles it.
    if (message.id == static_cast<uint32_t>(kCloseId) && message.lparam == ui::kClicked) {
        closedByButton_ = true;
    }
    return ui::CFramedDlg::onMessage(message);
}

void CMacroManagerDlg::OnControl(int id, uintptr_t wparam, intptr_t event) {
    switch (id) {
        // The tree, the action list and the scroll bars get every event; the other controls react
        // only to clicks.
        case kTreeId:
            OnTree(event, wparam);
            return;
        case kActionsId:
            // A single click repaints the list so that the new selection shows; a double click
            // opens the editor for that action.
            if (event == ui::kClicked) invalidate(actions_->qrect());
            if (event == ui::kDoubleClicked) ModifyAction();
            return;
        case kTreeBarId:
        case kActionBarId:
            OnScrollBar(id, wparam, event);
            return;
        default:
            break;
    }
    if (event != ui::kClicked) return;
    switch (id) {
        case kNewMacroId:
            NewItem(false);
            break;
        case kDeleteItemId:
            DeleteItem();
            break;
        case kModifyActionId:
            ModifyAction();
            break;
        case kDeleteActionId:
            DeleteAction();
            break;
        case kRecordId:
            if (record_->ticked()) {
                StartRecording();
            } else {
                StopRecording();
            }
            break;
        case kLoopHeldId:
        case kLoopToggleId:
        case kLoopCountId:
            OnLoopRadio(id);
            break;
        default:
            break;
    }
}

void CMacroManagerDlg::Finish(int result) {
    // The hook is stopped only when recording is under way.
    if (recording_) {
        hook_.StopHook();
        recording_ = false;
    }
    // The shared location is cleared so that no stale selection stays behind.
    CurrentMacroLocation() = MacroLocation::none();
    ui::CFramedDlg::Finish(result);
}

bool CMacroManagerDlg::filterKey(const platform::KeyEvent& event) {
    if (event.action == platform::KeyAction::Char) {
        // The warning applies only to the repeat box, outside recording, and when a count loop is
        // selected. The character is still typed; onEditChanged then clamps the value.
        if (event.editId == kRepeatEditId && !recording_ && selected_ != nullptr &&
            selected_->loopType == kLoopTypeCount && !IsDigit(event.ch) && event.ch != 8) {
            Attention(kTextDigitsOnly);
        }
        return false;  // typed as usual
    }
    return ui::CFramedDlg::filterKey(event);
}

void CMacroManagerDlg::onEditChanged(int editId) {
    // A change made by the code itself (updatingRepeat_) is ignored, and so is any change when the
    // macro has no count loop.
    if (editId != kRepeatEditId || updatingRepeat_ || repeat_ == nullptr) return;
    if (selected_ == nullptr || selected_->loopType != kLoopTypeCount) return;
    const long value = parseDec(repeat_->text());
    // replace writes both the count and the text under updatingRepeat_, because setText would
    // otherwise call this method again.
    const auto replace = [&](const char16_t* text, uint8_t count) {
        selected_->loopNum = count;
        updatingRepeat_ = true;
        repeat_->setText(text);
        repeat_->selectAll();
        updatingRepeat_ = false;
    };
    // For example, 300 becomes "255" and a count of 255, and 42 is stored as a count of 42 with
    // the text left as typed.
    if (value >= 256) {
        replace(u"255", 255);
    } else if (value <= 0) {
        // Nothing, 0 or a negative number: a macro runs at least once.
        replace(u"1", 1);
    } else {
        selected_->loopNum = static_cast<uint8_t>(value);
    }
}

void CMacroManagerDlg::onMouse(const platform::MouseEvent& event) {
    if (event.action == platform::MouseAction::Wheel) {
        // One row per notch, for the list under the pointer (the tree first).
        const int delta = event.wheelSteps > 0 ? -1 : event.wheelSteps < 0 ? 1 : 0;
        if (delta == 0) return;
        // ScrollList is called once per notch, and each call clamps the scroll. For example,
        // wheelSteps of -3 over the action list makes three calls of ScrollList(kActionBarId, 1).
        for (int notch = std::abs(event.wheelSteps); notch > 0; --notch) {
            if (tree_->rect().contains(event.x, event.y) ||
                treeBar_->rect().contains(event.x, event.y)) {
                ScrollList(kTreeBarId, delta);
            } else if (actions_->rect().contains(event.x, event.y) ||
                       actionBar_->rect().contains(event.x, event.y)) {
                ScrollList(kActionBarId, delta);
            }
        }
        return;
    }
    ui::CFramedDlg::onMouse(event);
}

// --- library tree ---

void CMacroManagerDlg::OnTree(intptr_t event, uintptr_t wparam) {
    switch (event) {
        case ui::kClicked:
            ShowTreeSelection();
            Refresh();
            invalidate(tree_->qrect());
            break;
        case ui::kDoubleClicked:
            ShowTreeSelection();
            Refresh();
            invalidate();
            break;
        // The list is refreshed before the popup opens, so that OpenListPopup reads the item that
        // was just right-clicked.
        case ui::kRightClicked: {
            Refresh();
            invalidate();
            // wparam carries a pointer to the client point; a null pointer opens the popup at the
            // origin.
            const auto* point = reinterpret_cast<const QPoint*>(wparam);
            OpenListPopup(point != nullptr ? *point : QPoint());
            break;
        }
        default:
            break;
    }
}

void CMacroManagerDlg::ShowTreeSelection() {
    const int selected = treeRows_.SelectedRow();
    // A selected row above the top becomes the first visible row; in any other case the list
    // scrolls only as far as it needs to.
    if (selected >= 0 && selected < tree_->firstVisible()) {
        tree_->SetFirstVisible(selected);
    } else {
        tree_->EnsureSelectedVisible();
    }
    UpdateTreeBar();
}

void CMacroManagerDlg::UpdateTreeBar() {
    treeBar_->SetScrollInfo(tree_->firstVisible(), tree_->VisibleRows(), treeRows_.RowCount());
}

void CMacroManagerDlg::OpenListPopup(const QPoint& clientPoint) {
    const MacroItem* item = library_.ItemAt(CurrentMacroLocation());
    // The kind of the current item decides which entries CMacroListPopup shows.
    const auto clicked = item == nullptr || !item->isUsed() ? CMacroListPopup::kNothing
                         : item->isFolder == 1              ? CMacroListPopup::kFolder
                                                            : CMacroListPopup::kMacro;
    // The insert popup is closed first, so only one popup is open at a time.
    ClosePopup(kInsertPopupSlot);
    auto* popup = new CMacroListPopup(main_.model().language, clicked);
    // The popup goes into its slot before Create; if Create fails, ClosePopup on that slot
    // releases it.
    SetPopup(kListPopupSlot, popup);
    const QPoint at = clientToScreen(clientPoint);
    if (!popup->Create(this, {at.x(), at.y(), at.x() + 300, at.y() + 300},
                       CMacroListPopup::kChosenMessage, kTreeId)) {
        ClosePopup(kListPopupSlot);
    }
}

void CMacroManagerDlg::NewItem(bool folder) {
    using Kind = CMacroKeyOrFolderNameDlg::Kind;
    CMacroKeyOrFolderNameDlg names(main_.model().language, folder ? Kind::Folder : Kind::Macro);
    // The dialog may have been closed while the modal editor ran, so exists() is checked before
    // anything else is touched.
    if (names.DoModal(this) != kOk || !exists()) return;
    if (names.name().empty()) {
        Attention(kTextEmptyName);
        return;
    }
    MacroLocation& current = CurrentMacroLocation();
    // The location is copied before the add, because the add may move the current location. The
    // folder at the old location is then opened, so the new item can be seen.
    const MacroLocation before = current;
    const int result = folder ? library_.AddFolder(names.name(), current)
                              : library_.AddMacro(names.name(), current);
    // A result of 1 means that the name is already used at that level.
    if (result == 1) {
        Attention(kTextNameExists);
        return;
    }
    if (MacroItem* parent = library_.ItemAt(before); parent != nullptr && parent->isFolder == 1) {
        parent->folderIsOpen = 1;
    }
    ShowTreeSelection();
    Refresh();
    invalidate();
}

void CMacroManagerDlg::RenameItem() {
    // The item is looked up before the modal editor runs, and its old name is shown in the editor.
    MacroItem* item = library_.ItemAt(CurrentMacroLocation());
    const Text old = item != nullptr ? item->name : Text();
    CMacroKeyRenameDlg rename(main_.model().language, old);
    if (rename.DoModal(this) != kOk || !exists()) return;
    if (rename.name().empty()) {
        Attention(kTextEmptyName);
        return;
    }
    // The new name is checked only against the items on the current item's own level.
    if (library_.NameExistsAtLevel(CurrentMacroLocation(), rename.name())) {
        Attention(kTextNameExists);
        return;
    }
    // Only a used item is renamed, and only the tree is repainted.
    if (item != nullptr && item->isUsed()) {
        item->name = rename.name();
        invalidate();
    }
}

void CMacroManagerDlg::DeleteItem() {
    const MacroLocation location = CurrentMacroLocation();
    const MacroItem* item = library_.ItemAt(location);
    if (item == nullptr || !item->isUsed()) {
        Attention(kTextNoItem);
        return;
    }
    if (Attention(kTextConfirmDelete) != kOk || !exists()) return;
    // Each button of the current profile that runs a macro is checked against every macro under
    // the location. A match blocks the deletion after the user has confirmed it.
    for (const ButtonAssignment& button : main_.model().currentProfile().buttons) {
        if (button.code[0] == kMacroFunction &&
            library_.SubtreeUsesMacro(location, button.macroKeyIndex)) {
            Attention(kTextMacroInUse);
            return;
        }
    }
    library_.DeleteItem(location);
    CurrentMacroLocation() = MacroLocation::none();
    const int rows = treeRows_.RowCount();
    // The top row is clamped to the shorter list. For example, with 20 rows, 15 visible and 8 at
    // the top, 19 rows remain, so the top becomes min(8, 19 - 15) = 4.
    tree_->SetFirstVisible(
        std::min(tree_->firstVisible(), std::max(0, rows - tree_->VisibleRows())));
    Refresh();
    invalidate();
}

// --- export and import ---

void CMacroManagerDlg::ExportMacros(bool all) {
    const MacroLocation selection = CurrentMacroLocation();
    // An export of everything always has a name. An export of one macro has none when nothing, or
    // a folder, is selected.
    std::optional<Text> name = all ? std::optional<Text>(ExportAllFileName(library_, selection))
                                   : ExportOneFileName(library_, selection);
    if (!name) return;  // one macro: nothing or a folder is selected
    const LanguageTable& language = main_.model().language;
    const auto path = platform::services().saveFile(
        MacroFileRequest(language.text(all ? kTitleExportAll : kTitleExportOne), all,
                         ProposedFileName(*name, "macro")));
    // A cancelled file dialog gives no path.
    if (!path || !exists()) return;
    // The whole library goes into the file; its selected line names what the export is about.
    if (WriteMacroLibraryFile(*path, library_, selection) != MacroLibraryWrite::Written)
        Attention(kTextExportFailed);
}

void CMacroManagerDlg::ImportMacros(bool all) {
    const LanguageTable& language = main_.model().language;
    const auto path = platform::services().openFile(MacroFileRequest(
        language.text(all ? kTitleImportAll : kTitleImportOne), all, std::string()));
    if (!path || !exists()) return;
    // The import adds to the library at the current location. all chooses between one macro and
    // every macro in the file.
    const ImportOutcome outcome = ImportMacroFile(library_, CurrentMacroLocation(), *path, all);
    switch (outcome.result) {
        case ImportResult::NameClash: {
            // Which name clashes, so the user knows what to rename.
            Text name = outcome.clashName;
            if (name.size() > kQuotedNameLength) {
                size_t cut = kQuotedNameLength;
                // A cut that would end on a UTF-16 high surrogate is moved back one unit, so the
                // pair is not split. For example, a 10-unit name whose 8th unit is a high
                // surrogate keeps 7 units and then "…".
                if (name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF) --cut;
                name = name.substr(0, cut) + u"\u2026";
            }
            Text message = language.text(kTextNamedClash);
            // The first %1 in the message text is replaced by the name; a text without %1 is shown
            // as it is.
            if (const size_t at = message.find(u"%1"); at != Text::npos)
                message.replace(at, 2, name);
            main_.Attention(*this, language.text(kTextCaption), message);
            return;
        }
        case ImportResult::NoMacroNamed:
            Attention(kTextNoMacroInFile);
            return;
        case ImportResult::NoRoom:
            Attention(kTextNoRoom);
            return;
        case ImportResult::NotAMacroFile:
            Attention(kTextNotAMacroFile);
            return;
        case ImportResult::NothingAdded:
        case ImportResult::Imported:
            break;
    }
    // The library is saved only when something was imported. NothingAdded still refreshes the view
    // and reports any items that were left out.
    if (outcome.result == ImportResult::Imported) SaveLibrary();
    // Saving may show a message, so the dialog is checked again before it is used.
    if (!exists()) return;
    ShowTreeSelection();
    Refresh();
    invalidate();
    if (outcome.leftOut > 0) {
        // What the library had no room for (or no place for) is said, with how many items.
        Text message = language.text(kTextLeftOut);
        if (const size_t at = message.find(u"%1"); at != Text::npos)
            message.replace(at, 2, formatDec(outcome.leftOut));
        main_.Attention(*this, language.text(kTextCaption), message);
    }
}

// --- actions ---

void CMacroManagerDlg::UpdateActionBar() {
    // The scroll total is the macro's action count; with no macro it is 0.
    const int total = selected_ != nullptr ? static_cast<int>(selected_->actionNum) : 0;
    actionBar_->SetScrollInfo(actions_->firstVisible(), actions_->VisibleRows(), total);
}

void CMacroManagerDlg::ScrollActionsToEnd() {
    const int total = actions_->RowCount();
    const int visible = actions_->VisibleRows();
    // The list scrolls only when the actions overflow it, so that the last action sits at the
    // bottom.
    if (total > visible) actions_->SetFirstVisible(total - visible);
    UpdateActionBar();
    invalidate(actions_->qrect());
}

void CMacroManagerDlg::ModifyAction() {
    const int index = actions_->selected();
    if (selected_ == nullptr || index < 0 || index >= static_cast<int>(selected_->actionNum)) {
        return;
    }
    MacroRecord* macro = selected_;
    // The action is edited as a copy. Only a confirmed edit writes it back through SetAction, so
    // Cancel leaves the macro as it was.
    MacroAction action = macro->actions[static_cast<size_t>(index)];
    // A code below 8 is a delay and gets the delay editor. Codes 0xE0 to 0xE7, which include the
    // click codes that InsertAction writes, are left alone. Every other code gets the key editor.
    if (action.code < 8) {
        if (EditDelay(action) && exists()) macro->SetAction(static_cast<size_t>(index), action);
    } else if (action.code < 0xE0 || action.code > 0xE7) {
        if (EditKey(action) && exists()) macro->SetAction(static_cast<size_t>(index), action);
    }
    invalidate(actions_->qrect());
}

// EditDelay returns true only for OK, and so does EditKey.
bool CMacroManagerDlg::EditDelay(MacroAction& action) {
    CActionTimeModifyDlg editor(main_.model().language, main_, action);
    return editor.DoModal(this) == kOk;
}

bool CMacroManagerDlg::EditKey(MacroAction& action) {
    CActionKeyModifyDlg editor(main_.model().language, action);
    return editor.DoModal(this) == kOk;
}

void CMacroManagerDlg::DeleteAction() {
    const int index = actions_->selected();
    if (selected_ == nullptr || index < 0) return;
    // A deletion that DeleteActionAndStep refuses changes nothing in the list.
    if (!DeleteActionAndStep(*selected_, static_cast<size_t>(index))) return;
    const int count = static_cast<int>(selected_->actionNum);
    // The selection is kept in range. For example, deleting index 4 of 5 actions leaves 4, so row
    // 3 is selected. With no actions left, nothing is selected.
    if (count == 0) {
        actions_->SetSelected(-1);
    } else if (index >= count) {
        actions_->SetSelected(count - 1);
    }
    actions_->SetFirstVisible(
        std::min(actions_->firstVisible(), std::max(0, count - actions_->VisibleRows())));
    UpdateActionBar();
    invalidate(actions_->qrect());
}

void CMacroManagerDlg::OpenInsertPopup() {
    ClosePopup(kInsertPopupSlot);
    ClosePopup(kListPopupSlot);
    // The combo shows itself as open until a choice or the closing message resets it.
    insert_->SetMenuOpen(true);
    invalidate(insert_->qrect());
    auto* popup = new CComboActionInsertPopup(main_.model().language);
    SetPopup(kInsertPopupSlot, popup);
    // The popup opens at the combo's bottom-left corner and is 118 by 111 scaled pixels, the
    // popup's design width.
    const QPoint at = clientToScreen(QPoint(insert_->rect().left, insert_->rect().bottom));
    if (!popup->Create(this, {at.x(), at.y(), at.x() + ui::Scaled(118), at.y() + ui::Scaled(111)},
                       CComboActionInsertPopup::kChosenMessage, kInsertId)) {
        ClosePopup(kInsertPopupSlot);
        insert_->SetMenuOpen(false);
    }
}

void CMacroManagerDlg::RunPendingCommands() {
    if (insertPending_) {
        // Each flag is cleared before its handler runs. A second kRunPendingMessage that arrives
        // while a modal editor is open then finds nothing left to do.
        insertPending_ = false;
        InsertAction(pendingInsert_);
    }
    if (commandPending_) {
        commandPending_ = false;
        switch (pendingCommand_) {
            case CMacroListPopup::kNewMacro:
                NewItem(false);
                break;
            case CMacroListPopup::kNewFolder:
                NewItem(true);
                break;
            case CMacroListPopup::kRename:
                RenameItem();
                break;
            case CMacroListPopup::kDelete:
                DeleteItem();
                break;
            case CMacroListPopup::kExportOne:
                ExportMacros(false);
                break;
            case CMacroListPopup::kImportOne:
                ImportMacros(false);
                break;
            case CMacroListPopup::kImportAll:
                ImportMacros(true);
                break;
            case CMacroListPopup::kExportAll:
                ExportMacros(true);
                break;
            default:
                break;
        }
    }
}

void CMacroManagerDlg::InsertAction(int code) {
    MacroRecord* macro = selected_;
    if (macro == nullptr) {
        Attention(kTextNoMacroToInsert);
        return;
    }
    // The editors capture keys themselves; recording goes on afterwards.
    const bool wasRecording = recording_;
    // The hook is paused so that keys typed into the editors are not recorded.
    if (wasRecording) hook_.StopHook();
    const int selected = actions_->selected();
    // New actions go after the selected action, or at the end when nothing is selected.
    const size_t position = selected >= 0 ? static_cast<size_t>(selected) + 1 : macro->actionNum;
    switch (code) {
        case CComboActionInsertPopup::kLeftClick:
        case CComboActionInsertPopup::kRightClick:
        case CComboActionInsertPopup::kMiddleClick: {
            // The left, right and middle codes 0, 1 and 2 become the button codes 0xE0, 0xE1 and
            // 0xE2.
            const auto button = static_cast<uint8_t>(0xE0 + code);
            const InsertOutcome outcome = InsertButtonClick(*macro, position, button);
            if (outcome == InsertOutcome::TooManySteps) Attention(kTextTooManySteps);
            if (outcome == InsertOutcome::Done)
                actions_->SetSelected(static_cast<int>(position) + 2);
            break;
        }
        case CComboActionInsertPopup::kDelay: {
            // The position is clamped to the action count, so a stale selection past the end
            // inserts at the end.
            const size_t at = std::min<size_t>(position, macro->actionNum);
            if (at > 0 && macro->actions[at - 1].code < 8) {
                // Right after a delay: that delay is edited, so no two delays follow each other.
                MacroAction delay = macro->actions[at - 1];
                if (EditDelay(delay) && exists()) macro->SetAction(at - 1, delay);
                break;
            }
            // A 100 ms delay is inserted and then opened in the editor. If the editor is
            // cancelled, the delay is deleted again.
            if (!macro->InsertAction(at, MacroAction::delay(kInsertedDelayMs))) break;
            MacroAction delay = macro->actions[at];
            if (EditDelay(delay) && exists()) {
                macro->SetAction(at, delay);
                actions_->SetSelected(static_cast<int>(at));
            } else {
                macro->DeleteAction(at);
            }
            break;
        }
        case CComboActionInsertPopup::kKey: {
            // A key adds two device steps, a press and a release, so at least two must still be
            // free.
            if (macro->commandActionNum > MacroRecord::kMaxDeviceSteps - 2) {
                Attention(kTextTooManySteps);
                break;
            }
            // A key needs three action slots (the press, a 50 ms delay and the release); when they
            // do not fit, nothing is inserted and no message is shown.
            if (macro->actionNum + 3 > MacroRecord::kMaxActions) break;
            const size_t at = std::min<size_t>(position, macro->actionNum);
            macro->InsertAction(at, MacroAction::key(kPlaceholderKey, false));
            macro->InsertAction(at + 1, MacroAction::delay(kKeyInsertDelayMs));
            macro->InsertAction(at + 2, MacroAction::key(kPlaceholderKey, true));
            invalidate(actions_->qrect());
            MacroAction press = macro->actions[at];
            if (EditKey(press) && exists()) {
                // Only on OK are the two device steps counted and the chosen code copied into both
                // the press and the release.
                macro->commandActionNum += 2;
                macro->actions[at].code = press.code;
                macro->actions[at + 2].code = press.code;
                actions_->SetSelected(static_cast<int>(at) + 2);
            } else {
                // Each deletion at the same index moves the next of the three actions into that
                // place, so three deletions remove all three.
                for (int i = 0; i < 3; ++i)
                    macro->DeleteAction(at);
            }
            break;
        }
        default:
            break;
    }
    // The hook restarts only when recording was under way before and still is, and the dialog
    // still exists.
    if (wasRecording && recording_ && exists()) hook_.StartHook(*this);
    if (!exists()) return;
    Refresh();
    // After any insert, an action list that overflows is scrolled to its end.
    if (selected_ != nullptr && actions_->RowCount() > actions_->VisibleRows()) {
        ScrollActionsToEnd();
    }
    invalidate(actions_->qrect());
}

// --- scroll bars ---

void CMacroManagerDlg::OnScrollBar(int id, uintptr_t part, intptr_t event) {
    // A page is one row less than the visible rows, and at least one row. For example, 15 visible
    // rows give a page of 14.
    ui::CVScrollBar* bar = id == kTreeBarId ? treeBar_ : actionBar_;
    const int visible = id == kTreeBarId ? tree_->VisibleRows() : actions_->VisibleRows();
    if (event == ui::kPressed) {
        switch (part) {
            case ui::CVScrollBar::kUpArrow:
                ScrollList(id, -1);
                break;
            case ui::CVScrollBar::kDownArrow:
                ScrollList(id, 1);
                break;
            case ui::CVScrollBar::kPageUp:
                ScrollList(id, -std::max(1, visible - 1));
                break;
            case ui::CVScrollBar::kPageDown:
                ScrollList(id, std::max(1, visible - 1));
                break;
            default:
                break;
        }
    } else if (event == ui::kValueChanged) {
        // When the thumb is dragged, the bar's position becomes the list's top row directly.
        if (id == kTreeBarId) {
            tree_->SetFirstVisible(bar->position());
            invalidate(tree_->qrect());
        } else {
            actions_->SetFirstVisible(bar->position());
            invalidate(actions_->qrect());
        }
    } else if (event == ui::kClicked) {
        invalidate(bar->qrect());
    }
}

void CMacroManagerDlg::ScrollList(int id, int delta) {
    if (id == kTreeBarId) {
        // The top row is clamped to the range 0 to rows minus visible. For example, with 30 rows
        // and 15 visible, a top of 14 moved by 3 stops at 15.
        const int last = std::max(0, treeRows_.RowCount() - tree_->VisibleRows());
        tree_->SetFirstVisible(std::clamp(tree_->firstVisible() + delta, 0, last));
        UpdateTreeBar();
        invalidate(tree_->qrect());
    } else {
        const int last = std::max(0, actions_->RowCount() - actions_->VisibleRows());
        actions_->SetFirstVisible(std::clamp(actions_->firstVisible() + delta, 0, last));
        UpdateActionBar();
        invalidate(actions_->qrect());
    }
}

// --- recording ---

void CMacroManagerDlg::StartRecording() {
    // With no macro selected, the toggle is unticked again and a message is shown.
    if (selected_ == nullptr) {
        record_->SetTicked(false);
        invalidate(record_->qrect());
        Attention(kTextNoMacro);
        return;
    }
    hook_.StartHook(*this);
    recording_ = true;
    // The recorder writes into selected_. The action list is reset to the top, and the other
    // controls are disabled until recording stops.
    recorder_.Begin(*selected_);
    actions_->SetSelected(-1);
    actions_->SetFirstVisible(0);
    UpdateActionBar();
    SetAllEnabled(false);
}

void CMacroManagerDlg::StopRecording() {
    hook_.StopHook();
    recording_ = false;
    SetAllEnabled(true);
    // The library is saved each time recording stops.
    SaveLibrary();
}

void CMacroManagerDlg::StopAtLimit() {
    // The hook stops before the message: keys typed while it shows are not recorded.
    hook_.StopHook();
    recording_ = false;
    // The controls are re-enabled and the toggle unticked only when it is still ticked.
    if (record_->ticked()) {
        SetAllEnabled(true);
        record_->SetTicked(false);
        invalidate(record_->qrect());
    }
    Attention(kTextStepLimit);
    SaveLibrary();
}

void CMacroManagerDlg::OnHookKey(uintptr_t wparam, intptr_t lparam) {
    // Keys still queued when the recording ended are not recorded.
    if (!recording_) return;
    // Each hooked key is passed to the recorder along with whether delays should be recorded. A
    // recorded key scrolls the list to show it, and reaching the limit ends the recording.
    switch (recorder_.Record(selected_, wparam, lparam, recordDelays_->ticked())) {
        case MacroRecorder::Outcome::Recorded:
            ScrollActionsToEnd();
            break;
        case MacroRecorder::Outcome::LimitReached:
            StopAtLimit();
            break;
        case MacroRecorder::Outcome::Ignored:
            break;
    }
}

bool CMacroManagerDlg::SaveLibrary() {
    MacroLibraryStore& store = link_.libraryFile();
    const MacroLibraryStore::Saved saved = store.Save(library_);
    // Only Written counts as success. Any other result shows the store's message for it, when
    // there is one and the dialog still exists.
    if (saved == MacroLibraryStore::Saved::Written) return true;
    if (const int text = store.NoticeText(saved); text != 0 && exists()) Attention(text);
    return false;
}

// --- loop mode ---

void CMacroManagerDlg::OnLoopRadio(int id) {
    if (selected_ != nullptr) {
        // Without a macro, the radios and the repeat box are still redrawn, but nothing is stored.
        selected_->loopType = id == kLoopHeldId     ? kLoopTypeHeld
                              : id == kLoopToggleId ? kLoopTypeToggle
                                                    : kLoopTypeCount;
    }
    ShowLoopRadios();
    // Held and toggle hide the repeat box. Count shows it, enables it and gives it focus.
    if (id != kLoopCountId) {
        PlaceRepeatEdit(false);
        return;
    }
    PlaceRepeatEdit(true);
    if (repeat_ != nullptr) {
        repeat_->setEnabled(true);
        repeat_->selectAll();
        repeat_->setFocus();  // the count is what the user types next
    }
}

}  // namespace vexmo
