// The main window: owns the configuration, the macro library and the device session for the
// whole run, routes every control notice, timer and device notice to the part that acts on it,
// lives in the tray, and shuts down in order.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/MainDisplay.h"
#include "base/Clock.h"
#include "buttons/AssignmentHost.h"
#include "device/DeviceHost.h"
#include "device/DeviceSession.h"
#include "macros/MacroLibrary.h"
#include "macros/MacroLibraryStore.h"
#include "macros/MacroWindowLink.h"
#include "settings/ConfigModel.h"
#include "settings/MainWindowLink.h"
#include "settings/ProfileMenuHost.h"
#include "ui/CDlgBase.h"

namespace vexmo {

namespace hid {
class HidBackend;
}
class ButtonAssignmentController;
class CAttentionDlg;
class FileNotices;
class DpiSectionController;
class OsdPresenter;
class ProfileMenuController;
class SensorSettingsController;
class StartWithMouse;
class TrayStatus;

// Messages of the main window.
namespace msg {
constexpr uint32_t kActivateInstance = 2999;
constexpr uint32_t kTrayNotify = 1056;
constexpr uint32_t kDeviceChangeReport = 1067;  // wparam 1, lparam polling | level << 8
constexpr uint32_t kRunQueued = 1068;           // outside requests that waited may run now
constexpr uint32_t kDeviceChange = 0x0219;      // wparam kArrival or kRemoval
constexpr uintptr_t kArrival = 0x8000;
constexpr uintptr_t kRemoval = 0x8004;
constexpr uint32_t kCommand = 0x0111;  // wparam the command
constexpr uintptr_t kShowWindow = 2075;
constexpr uintptr_t kExit = 2076;
constexpr uintptr_t kStartWithMouse = 2077;  // tray menu: on or off
}  // namespace msg

// Timers of the main window that the device side does not own.
namespace timer {
constexpr int kLeftClickWarning = 20;
constexpr int kLeftClickWarningMs = 100;
constexpr int kOsd = 50;
constexpr int kProfileAction = 60;
constexpr int kMissingMouse = 80;
constexpr int kMissingMouseMs = 2000;
constexpr int kFileNotice = 90;  // what loading found wrong with the files, once the window shows
constexpr int kFileNoticeMs = 500;
}  // namespace timer

struct AppOptions {
    std::string dataDirectory;  // ends with '/'
    std::string locale;         // chooses the language installed on a first start
    // Started by itself (with the mouse, at login): the window stays in the tray, or iconified
    // where the desktop has no tray, and without a mouse the program ends quietly.
    bool hidden = false;
    // The program's own file, which an autostart entry starts; empty: "vexmo" in the program's
    // resource folder, as in the build tree.
    std::string program{};
};

class CVexmoDlg : public ui::CDlgBase,
                  public DeviceHost,
                  public MainWindowLink,
                  public ProfileMenuHost,
                  public MacroWindowLink,
                  public AssignmentHost {
public:
    static constexpr uint32_t kTrayIconId = 128;
    static constexpr const char16_t* kTitle = u"Tessik TK-508 Gaming mouse";

    CVexmoDlg(AppOptions options, hid::HidBackend& backend);
    ~CVexmoDlg() override;

    // Runs the window until the program ends, then the shutdown; returns the exit status.
    int Run();
    // After the window has ended: pending files written, device handles closed, tray icon
    // removed. Run does it; tests that create the window themselves call it.
    void Shutdown();

    // State, for the settings handlers and for tests.
    ConfigModel& model() override { return model_; }
    MacroLibrary& library() override { return library_; }
    platform::Window& window() override { return *this; }
    DeviceSession& session() { return *session_; }
    MainDisplay& display() { return display_; }
    bool savePending() const { return savePending_; }
    // Work from outside the window (vexmoctl's requests): run one at a time in arrival order and
    // never inside the loop of a progress window, so one request's upload never serves the next
    // inside it. At once when the window is free, otherwise queued until it is.
    void RunInTurn(std::function<void()> work);
    size_t queuedRequests() const { return queued_.size(); }
    const FileNotices& fileNotices() const { return *fileNotices_; }
    StartWithMouse& startWithMouse() { return *startWithMouse_; }
    void SettingsChanged(unsigned uploadGroups) override;
    int Attention(platform::Window& owner, int messageText) override;
    int Attention(platform::Window& owner, const Text& caption, const Text& message) override;

    // DeviceHost
    void postDeviceChange(uint8_t pollingCode, uint8_t levelByte) override;
    void startTimer(int id, int ms) override { setTimer(id, ms); }
    void killTimer(int id) override { platform::Window::killTimer(id); }
    void showUploadProgress() override;
    void refreshDisplay() override;
    void setWorkingDpiPosition(int position) override;
    void onSensorChanged() override;
    // Marks the files due; the save follows ten seconds after the first change that is not yet
    // saved, however many follow it.
    void armDeferredSave() override;

    // Writes the files now; what could not be written is told, stays due and is tried again.
    SaveReport SaveNow();
    // The files the last save could not write (none when it succeeded).
    const SaveReport& failingSave() const { return failedSave_; }

    // ProfileMenuHost
    ui::CDlgBase& dialog() override { return *this; }
    SaveReport SaveFilesNow() override;
    // The profile menu, whose import vexmoctl's import goes through.
    ProfileMenuController& profileMenu() { return *profileMenu_; }
    // MacroWindowLink
    void RequestMacroCopy() override { session_->RequestMacroCopy(); }
    MacroLibraryStore& libraryFile() override { return libraryFile_; }
    // AssignmentHost
    ui::CDlgBase& menuOwner() override { return *this; }
    ui::CComboButton* buttonSlot(int controlId) override;
    void SetHighlightedButton(int button) override { display_.SetHighlightedButton(button); }
    void WarnLeftClickRestored() override;
    ButtonAssignmentController& assignment() { return *assignment_; }

    // Window
    bool OnInitDialog() override;
    intptr_t onMessage(const platform::Message& message) override;
    void onTimer(int id) override;
    void onCloseRequest() override;
    bool filterKey(const platform::KeyEvent& event) override;
    void DrawBackground(QPainter& painter, const QRect& client) override;
    void ComposeBackground(QPainter& painter) override;

private:
    using Handler = void (CVexmoDlg::*)(const platform::Message&);
    struct Route {
        uint32_t first;
        uint32_t last;
        Handler handler;
    };
    static const Route kRoutes[];

    // Handlers of the routing table.
    void OnActivateInstance(const platform::Message&);
    void OnTrayNotify(const platform::Message& message);
    void OnCommand(const platform::Message& message);
    void OnDeviceChangeReport(const platform::Message& message);
    void OnDeviceChange(const platform::Message& message);
    void OnRunQueued(const platform::Message&);
    void OnHideToTray(const platform::Message& message);
    void OnSectionHeader(const platform::Message& message);
    void OnButtonSlot(const platform::Message& message);
    void OnDpiControl(const platform::Message& message);
    void OnSensorControl(const platform::Message& message);
    void OnRestore(const platform::Message& message);
    void OnMouseSettings(const platform::Message& message);
    void OnLink(const platform::Message& message);
    void OnProfileMenu(const platform::Message& message);
    void OnMacroManager(const platform::Message& message);
    void OnButtonAssignment(const platform::Message& message);

    void ShowWindowFromTray();
    void ToggleStartWithMouse();
    void ExitProgram();
    // False when it ended the program.
    bool MissingMouseCheck();
    void HealthTick();
    bool SaveFiles();
    void RunQueued();
    // A progress window, modal; queued requests wait until it has closed.
    void ShowProgress();

    AppOptions options_;
    ConfigModel model_;
    MacroLibrary library_;
    MacroLibraryStore libraryFile_;
    MacroLibraryStore::Loaded libraryLoaded_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<DeviceSession> session_;
    MainDisplay display_;
    std::unique_ptr<OsdPresenter> osd_;
    std::unique_ptr<CAttentionDlg> missingMouseWarning_;
    std::unique_ptr<DpiSectionController> dpiSection_;
    std::unique_ptr<SensorSettingsController> sensorSettings_;
    std::unique_ptr<ProfileMenuController> profileMenu_;
    std::unique_ptr<ButtonAssignmentController> assignment_;
    std::unique_ptr<FileNotices> fileNotices_;
    std::unique_ptr<TrayStatus> trayStatus_;
    std::unique_ptr<StartWithMouse> startWithMouse_;
    bool startedHidden_ = false;  // until the user shows the window
    bool savePending_ = false;
    bool shutDown_ = false;
    SaveReport failedSave_;
    std::deque<std::function<void()>> queued_;
    int progressShown_ = 0;  // progress windows open (nested ones counted)
    bool runningQueued_ = false;
};

}  // namespace vexmo
