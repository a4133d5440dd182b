// The macro manager: the library tree with its folders, the actions of the selected macro,
// recording from the keyboard, inserting, editing and deleting actions, and the playback mode.
// It works on the main window's library and the current macro location; whoever opens it writes
// the library to its file when it has closed.
#pragma once

#include <memory>

#include "macros/MacroActionRows.h"
#include "macros/MacroRecorder.h"
#include "macros/MacroTreeRows.h"
#include "macros/MacroWindowLink.h"
#include "platform/EditField.h"
#include "platform/KeyboardHook.h"
#include "settings/MainWindowLink.h"
#include "ui/CFramedDlg.h"

namespace vexmo {

namespace ui {
class CCheckButton;
class CComboButton;
class CEditShowList;
class CImageShowList;
class CVScrollBar;
}  // namespace ui

class CMacroManagerDlg : public ui::CFramedDlg {
public:
    static constexpr int kDesignWidth = 528;
    static constexpr int kDesignHeight = 365;

    // Controls.
    static constexpr int kRecordId = 2018;
    static constexpr int kRecordDelaysId = 2017;
    static constexpr int kLoopHeldId = 2031;    // loop type 1
    static constexpr int kLoopToggleId = 2032;  // loop type 4
    static constexpr int kLoopCountId = 2033;   // loop type 2
    static constexpr int kRepeatEditId = 2034;
    static constexpr int kInsertId = 2035;
    static constexpr int kTreeId = 2015;
    static constexpr int kTreeBarId = 2021;
    static constexpr int kActionsId = 2020;
    static constexpr int kActionBarId = 2022;
    static constexpr int kNewMacroId = 2012;
    static constexpr int kDeleteItemId = 2013;
    static constexpr int kModifyActionId = 2023;
    static constexpr int kDeleteActionId = 2024;

    // Messages.
    static constexpr uint32_t kInsertButtonMessage = 1166;
    static constexpr uint32_t kInsertChosenMessage = 1167;
    static constexpr uint32_t kInsertClosedMessage = 1168;
    static constexpr uint32_t kListChosenMessage = 1169;
    static constexpr uint32_t kListClosedMessage = 1170;

    // Popup slots.
    static constexpr int kInsertPopupSlot = 0;
    static constexpr int kListPopupSlot = 1;

    CMacroManagerDlg(MainWindowLink& main, MacroWindowLink& link);
    ~CMacroManagerDlg() override;

    bool OnInitDialog() override;
    void CreateControls(const Rect& client) override;
    bool filterKey(const platform::KeyEvent& event) override;
    void onEditChanged(int editId) override;
    void onMouse(const platform::MouseEvent& event) override;

    // State, for tests and the gallery.
    MacroRecord* selectedMacro() const { return selected_; }
    bool recording() const { return recording_; }
    const ui::CEditShowList& tree() const { return *tree_; }
    const ui::CImageShowList& actions() const { return *actions_; }
    platform::EditField* repeatEdit() const { return repeat_.get(); }
    // Whether the dialog was ended with its close button (not from outside).
    bool closedByButton() const { return closedByButton_; }
    // Writes the library file; a failure is reported with the attention dialog.
    bool SaveLibrary();

protected:
    intptr_t onMessage(const platform::Message& message) override;
    void OnControl(int id, uintptr_t wparam, intptr_t event) override;
    void DrawContent(QPainter& painter) override;
    void Finish(int result) override;

private:
    // After every change of selection or content.
    void Refresh();
    void ShowLoopRadios();
    void PlaceRepeatEdit(bool home);
    void SetAllEnabled(bool enabled);

    // Library tree.
    void OnTree(intptr_t event, uintptr_t wparam);
    void ShowTreeSelection();
    void UpdateTreeBar();
    void OpenListPopup(const QPoint& clientPoint);
    void NewItem(bool folder);
    void RenameItem();
    void DeleteItem();

    // Export and import as files of the library's format.
    void ExportMacros(bool all);
    void ImportMacros(bool all);

    // Actions.
    void UpdateActionBar();
    void ScrollActionsToEnd();
    void ModifyAction();
    void DeleteAction();
    void OpenInsertPopup();
    void InsertAction(int code);
    // Runs the delay editor on the action; true for OK.
    bool EditDelay(MacroAction& action);
    bool EditKey(MacroAction& action);

    // Scroll bars and the wheel.
    void OnScrollBar(int id, uintptr_t part, intptr_t event);
    void ScrollList(int id, int delta);

    // Recording.
    void StartRecording();
    void StopRecording();
    void StopAtLimit();
    void OnHookKey(uintptr_t wparam, intptr_t lparam);

    void OnLoopRadio(int id);
    void RunPendingCommands();
    int Attention(int message) { return main_.Attention(*this, message); }

    MainWindowLink& main_;
    MacroWindowLink& link_;
    MacroLibrary& library_;
    MacroTreeRows treeRows_;
    MacroActionRows actionRows_;
    MacroRecord* selected_ = nullptr;

    ui::CEditShowList* tree_ = nullptr;
    ui::CImageShowList* actions_ = nullptr;
    ui::CVScrollBar* treeBar_ = nullptr;
    ui::CVScrollBar* actionBar_ = nullptr;
    ui::CCheckButton* record_ = nullptr;
    ui::CCheckButton* recordDelays_ = nullptr;
    ui::CComboButton* insert_ = nullptr;
    std::unique_ptr<platform::EditField> repeat_;
    QRect repeatHome_;
    bool updatingRepeat_ = false;

    platform::KeyboardHook hook_;
    MacroRecorder recorder_;
    bool recording_ = false;

    bool insertPending_ = false;
    int pendingInsert_ = 0;
    bool commandPending_ = false;
    int pendingCommand_ = 0;
    bool closedByButton_ = false;
};

}  // namespace vexmo
