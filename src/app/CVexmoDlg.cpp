#include "app/CVexmoDlg.h"

#include <malloc.h>

#include <cstdio>

#include "app/CAttentionDlg.h"
#include "app/CFirmwareResetDlg.h"
#include "app/CGuideLocationDlg.h"
#include "app/CProgressBarDlg.h"
#include "app/Documentation.h"
#include "app/FileNotices.h"
#include "app/OsdPresenter.h"
#include "app/QtTranslations.h"
#include "app/StartWithMouse.h"
#include "app/TrayStatus.h"
#include "base/CStdioFileEx.h"
#include "base/UserText.h"
#include "buttons/ButtonAssignmentController.h"
#include "macros/MacroManagerLauncher.h"
#include "performance/DpiSectionController.h"
#include "performance/SensorSettingsController.h"
#include "platform/Services.h"
#include "settings/AppPaths.h"
#include "settings/LanguageFiles.h"
#include "settings/ProfileMenuController.h"
#include "ui/CComboButton.h"
#include "ui/OpenDialogList.h"
#include "ui/UiEnvironment.h"

namespace vexmo {

namespace {

// Text entries the main window shows itself.
constexpr int kTextShow = 430;
constexpr int kTextExit = 2;
constexpr int kTextCaption = 150;
constexpr int kTextLeftClickWarning = 151;
constexpr int kTextProgress = 146;
constexpr int kTextNoMouse = 155;
constexpr int kTextStartWithMouse = 495;
constexpr int kTextStartWithMouseNotOn = 496;
constexpr int kTextStartWithMouseNotOff = 497;

// Pauses of the platform, so uploads wait on virtual time under the test backend.
class PlatformClock final : public Clock {
public:
    int64_t nowMs() const override { return platform::services().nowMs(); }
    void sleepMs(int ms) override { platform::services().sleep(ms); }
};

}  // namespace

// The routing of the main window: every message it handles and who acts on it.
const CVexmoDlg::Route CVexmoDlg::kRoutes[] = {
    {msg::kActivateInstance, msg::kActivateInstance, &CVexmoDlg::OnActivateInstance},
    {msg::kTrayNotify, msg::kTrayNotify, &CVexmoDlg::OnTrayNotify},
    {msg::kCommand, msg::kCommand, &CVexmoDlg::OnCommand},  // tray menu: show, exit
    {msg::kDeviceChangeReport, msg::kDeviceChangeReport, &CVexmoDlg::OnDeviceChangeReport},
    {msg::kRunQueued, msg::kRunQueued, &CVexmoDlg::OnRunQueued},
    {msg::kDeviceChange, msg::kDeviceChange, &CVexmoDlg::OnDeviceChange},
    {id::kClose, id::kMinimise, &CVexmoDlg::OnHideToTray},
    {id::kHeaderDpi, id::kHeaderDpi, &CVexmoDlg::OnSectionHeader},
    {id::kHeaderSystem, id::kHeaderPolling, &CVexmoDlg::OnSectionHeader},
    {id::kHeaderSensor, id::kHeaderSensor, &CVexmoDlg::OnSectionHeader},
    {id::kButtonSlotNotice, id::kButtonSlotNotice, &CVexmoDlg::OnButtonSlot},
    {1027, 1045, &CVexmoDlg::OnButtonAssignment},  // assignment menus and their dialogs
    {1057, 1057, &CVexmoDlg::OnButtonAssignment},
    {1061, 1063, &CVexmoDlg::OnButtonAssignment},
    {1064, 1066, &CVexmoDlg::OnButtonAssignment},  // macro selection dialog
    {1154, 1163, &CVexmoDlg::OnButtonAssignment},
    {id::kProfileMenu, id::kProfileMenu, &CVexmoDlg::OnProfileMenu},  // profile menu
    {1125, 1126, &CVexmoDlg::OnProfileMenu},
    {1164, 1165, &CVexmoDlg::OnProfileMenu},
    {id::kMacroManager, id::kMacroManager, &CVexmoDlg::OnMacroManager},
    {id::kFirstDpiSwitch, id::kFirstDpiSwitch + 5, &CVexmoDlg::OnDpiControl},
    {id::kFirstDpiColour, id::kFirstDpiColour + 5, &CVexmoDlg::OnDpiControl},
    {id::kFirstDpiLabel, id::kFirstDpiLabel + 5, &CVexmoDlg::OnDpiControl},
    {id::kFirstDpiValue, id::kFirstDpiValue + 5, &CVexmoDlg::OnDpiControl},
    {id::kFirstPollingRadio, id::kFirstPollingRadio + 3, &CVexmoDlg::OnSensorControl},
    {id::kSleepTime, id::kMoveLighting, &CVexmoDlg::OnSensorControl},
    {id::kMotionWakeup, id::kMotionWakeup, &CVexmoDlg::OnSensorControl},
    {id::kLiftNear, id::kLiftFar, &CVexmoDlg::OnSensorControl},
    {id::kRestore, id::kRestore, &CVexmoDlg::OnRestore},
    {id::kMouseSettings, id::kMouseSettings, &CVexmoDlg::OnMouseSettings},
    {id::kLink, id::kLink, &CVexmoDlg::OnLink},
};

CVexmoDlg::CVexmoDlg(AppOptions options, hid::HidBackend& backend)
    : options_(std::move(options)),
      libraryFile_(MacroLibraryPath(options_.dataDirectory)),
      clock_(std::make_unique<PlatformClock>()),
      display_(*this) {
    setName("CVexmoDlg");
    model_.dataDirectory = options_.dataDirectory;
    session_ = std::make_unique<DeviceSession>(model_, library_, backend, *clock_, *this);
    // The window answers while an upload waits for the mouse.
    session_->PaceOnTimers();
    osd_ = std::make_unique<OsdPresenter>(*this);
    dpiSection_ = std::make_unique<DpiSectionController>(*this, display_);
    sensorSettings_ = std::make_unique<SensorSettingsController>(*this, display_);
    profileMenu_ = std::make_unique<ProfileMenuController>(*this, *this);
    assignment_ = std::make_unique<ButtonAssignmentController>(*this, *this);
    fileNotices_ = std::make_unique<FileNotices>(model_.language);
    trayStatus_ = std::make_unique<TrayStatus>();
    startWithMouse_ = std::make_unique<StartWithMouse>(
        DefaultConfigHome(),
        options_.program.empty() ? ui::Env().appDirectory + "vexmo" : options_.program);
}

CVexmoDlg::~CVexmoDlg() = default;

int CVexmoDlg::Run() {
    int result = -1;
    if (Create(nullptr)) {
        // Started hidden, the run leaves the window in the tray (or iconified) as the start did.
        result = runModal(!options_.hidden);
        destroy();
    }
    Shutdown();
    return result < 0 ? 1 : 0;
}

bool CVexmoDlg::OnInitDialog() {
    platform::Services& services = platform::services();
    // The data folder, with the language files a first start installs.
    EnsureDataDirectory(model_.dataDirectory);
    CStdioFileEx::RemoveStaleTemporaries(model_.configFolder());
    InstallLanguageFiles(model_.dataDirectory, options_.locale);

    const QRect area = services.workArea();
    ui::Env().uiScale = platform::Services::uiScaleFor(area.size());
    ui::Env().fontDpiFactor = services.fontDpiFactor();
    const double scale = ui::Env().uiScale;

    model_.language.loadWithBuiltinFallback(model_.dataDirectory, scale);
    ui::Env().uiFont = model_.language.font();
    UseQtTranslations(model_.language.chinese());
    // A damaged library is set aside and what could be read of it kept; one that cannot be read
    // is left alone for the whole run. The user hears of either with the other files' news.
    libraryLoaded_ = libraryFile_.Load(library_);
    model_.LoadSettings();
    model_.BuildDpiSteps();

    display_.CreateControls(model_.language, model_.dpiSteps.count(), model_.dpiSteps.capability());

    setIcon(ui::ApplicationIcon());
    setTitle(kTitle);
    const int width = static_cast<int>(kMainDesignWidth * scale);
    const int height = static_cast<int>(kMainDesignHeight * scale);
    SetSize(width, height);
    const int x = area.width() > width ? static_cast<int>((area.width() - width) * 0.5) : 0;
    const int y = area.height() > height ? static_cast<int>((area.height() - height) * 0.5) : 0;
    setGeometry(QRect(area.left() + x, area.top() + y, width, height));
    // Started by itself, the program waits in the tray; without a tray the taskbar is the way in.
    startedHidden_ = options_.hidden;
    if (!options_.hidden) {
        show(true);
    } else if (!services.tray().available()) {
        showMinimized();
    }

    ui::OpenDialogs().Clear();
    savePending_ = false;
    // What the load had to write and could not is tried again like any save.
    if (!model_.problems.unwritten.empty()) armDeferredSave();
    services.tray().add(*this, msg::kTrayNotify, kTrayIconId, ui::ApplicationIcon(), kTitle);
    refreshDisplay();
    session_->Start();
    LoadBackgroundFromResource(364);
    setTimer(timer::kMissingMouse, timer::kMissingMouseMs);
    setTimer(timer::kFileNotice, timer::kFileNoticeMs);
    // Decoding the images left large freed blocks behind; give them back to the system.
    malloc_trim(0);
    return true;
}

intptr_t CVexmoDlg::onMessage(const platform::Message& message) {
    for (const Route& route : kRoutes) {
        if (message.id >= route.first && message.id <= route.last) {
            (this->*route.handler)(message);
            return 0;
        }
    }
    return ui::CDlgBase::onMessage(message);
}

void CVexmoDlg::onTimer(int id) {
    switch (id) {
        case timer::kLeftClickWarning: {
            platform::Window::killTimer(id);
            Attention(*this, kTextLeftClickWarning);
            break;
        }
        case timer::kUpload:
            platform::Window::killTimer(id);
            session_->UploadPending();
            break;
        case timer::kUploadStep:
            platform::Window::killTimer(id);
            session_->OnUploadStep();
            break;
        case timer::kOsd:
            osd_->OnTimer50();
            break;
        case timer::kProfileAction:
            profileMenu_->OnActionTimer();
            break;
        case timer::kSave: {
            platform::Window::killTimer(id);
            savePending_ = false;
            const bool saved = SaveFiles();
            if (!saved) armDeferredSave();  // kept pending and tried again
            fileNotices_->SaveDone(saved, model_.configFolder());
            break;
        }
        case timer::kMissingMouse:
            platform::Window::killTimer(id);
            // Once the start has settled, systemctl is asked for the tray menu's check mark.
            if (MissingMouseCheck()) startWithMouse_->Query();
            break;
        case timer::kFileNotice:
            platform::Window::killTimer(id);
            fileNotices_->ReportLoad(model_, libraryLoaded_);
            break;
        case timer::kDeviceHealth:
            HealthTick();
            break;
        default:
            ui::CDlgBase::onTimer(id);
            break;
    }
}

void CVexmoDlg::onCloseRequest() {
    // The window manager's close hides to the tray like the title buttons; without a tray the
    // window could never come back, so closing ends the program.
    if (platform::services().tray().available()) {
        assignment_->CloseMenus();
        hide();
    } else {
        ExitProgram();
    }
}

bool CVexmoDlg::filterKey(const platform::KeyEvent& event) {
    if (CDlgBase::filterKey(event)) return true;  // Esc dismisses open menus
    // Neither Enter nor Escape closes the main window.
    constexpr int kEnter = 0x0D;
    constexpr int kEscape = 0x1B;
    return event.action != platform::KeyAction::Char && (event.vk == kEnter || event.vk == kEscape);
}

void CVexmoDlg::DrawBackground(QPainter& painter, const QRect& client) {
    DrawBaseAndBackground(painter, client);
    display_.PaintContent(painter);
    DrawControls(painter, client);
}

void CVexmoDlg::ComposeBackground(QPainter& painter) {
    display_.PaintFixedPictures(painter);
}

// --- routing table handlers ---

void CVexmoDlg::OnActivateInstance(const platform::Message&) {
    ShowWindowFromTray();
}

void CVexmoDlg::OnTrayNotify(const platform::Message& message) {
    if (message.wparam != kTrayIconId) return;
    if (message.lparam == platform::Tray::kDoubleClick) {
        ShowWindowFromTray();
    } else if (message.lparam == platform::Tray::kRightButtonUp) {
        const int chosen = platform::services().tray().trackMenu(
            {{static_cast<int>(msg::kShowWindow), model_.language.text(kTextShow)},
             {static_cast<int>(msg::kStartWithMouse), model_.language.text(kTextStartWithMouse),
              true, startWithMouse_->on()},
             {0, {}},
             {static_cast<int>(msg::kExit), model_.language.text(kTextExit)}});
        if (chosen != 0) OnCommand({msg::kCommand, static_cast<uintptr_t>(chosen), 0});
    }
}

void CVexmoDlg::OnCommand(const platform::Message& message) {
    if (message.wparam == msg::kShowWindow) ShowWindowFromTray();
    if (message.wparam == msg::kStartWithMouse) ToggleStartWithMouse();
    if (message.wparam == msg::kExit) ExitProgram();
}

void CVexmoDlg::OnDeviceChangeReport(const platform::Message& message) {
    if (message.wparam != 1) return;
    const auto polling = static_cast<uint8_t>(message.lparam & 0xFF);
    const auto level = static_cast<uint8_t>((message.lparam >> 8) & 0xFF);
    session_->ApplyDeviceChange(polling, level);
    osd_->Show(model_.currentProfile(), model_.dpiSteps);
    // The mouse holds the change already; the files must learn it too.
    armDeferredSave();
}

void CVexmoDlg::OnRunQueued(const platform::Message&) {
    RunQueued();
}

void CVexmoDlg::OnDeviceChange(const platform::Message& message) {
    using Notice = DeviceSession::Notice;
    if (message.wparam != msg::kArrival && message.wparam != msg::kRemoval) return;
    const auto result = session_->OnDeviceChange(message.wparam == msg::kArrival ? Notice::Arrival
                                                                                 : Notice::Removal);
    if (result == DeviceSession::NoticeResult::LastRemoved) {
        hide();
        ui::OpenDialogs().CloseAll();
        EndDialog(1);
    }
}

void CVexmoDlg::OnHideToTray(const platform::Message& message) {
    if (message.lparam != ui::kClicked) return;
    // Without a tray, minimise iconifies: only close ends the program there.
    if (message.id == id::kMinimise && !platform::services().tray().available()) {
        showMinimized();
    } else {
        onCloseRequest();
    }
}

void CVexmoDlg::OnSectionHeader(const platform::Message& message) {
    if (message.lparam != ui::kClicked) return;
    display_.HeaderClicked(static_cast<int>(message.id));
    refreshDisplay();
}

void CVexmoDlg::OnButtonSlot(const platform::Message& message) {
    assignment_->OnMessage(message);
}

void CVexmoDlg::OnButtonAssignment(const platform::Message& message) {
    assignment_->OnMessage(message);
}

void CVexmoDlg::OnDpiControl(const platform::Message& message) {
    dpiSection_->OnControl(static_cast<int>(message.id), message.lparam);
}

void CVexmoDlg::OnSensorControl(const platform::Message& message) {
    sensorSettings_->OnControl(static_cast<int>(message.id), message.lparam);
}

void CVexmoDlg::OnRestore(const platform::Message& message) {
    if (message.lparam != ui::kClicked) return;
    CFirmwareResetDlg confirm(model_.language);
    if (!confirm.Confirm(this)) return;
    session_->RestoreFactorySettings();
    // The restored profile is written with the other files, tried again if that fails.
    armDeferredSave();
    ShowProgress();
}

void CVexmoDlg::OnMouseSettings(const platform::Message& message) {
    if (message.lparam == ui::kClicked) platform::services().openMouseSettings();
}

void CVexmoDlg::OnMacroManager(const platform::Message& message) {
    if (message.lparam == ui::kClicked) OpenMacroManager(*this, *this);
}

void CVexmoDlg::OnLink(const platform::Message& message) {
    if (message.lparam != ui::kClicked || display_.documentation().empty()) return;
    // Without a program to open it, the user is told where the guide lies.
    if (!platform::services().openUrl(FileUrl(display_.documentation())))
        CGuideLocationDlg(model_.language, display_.documentation()).DoModal(this);
}

void CVexmoDlg::OnProfileMenu(const platform::Message& message) {
    profileMenu_->OnMessage(message);
}

// --- actions ---

void CVexmoDlg::ShowWindowFromTray() {
    startedHidden_ = false;
    activate();
    showNormal();
}

void CVexmoDlg::ToggleStartWithMouse() {
    const bool on = !startWithMouse_->on();
    startWithMouse_->Set(on, [this, on](bool ok, const std::string& why) {
        if (ok) return;
        if (!why.empty()) std::fprintf(stderr, "vexmo: %s\n", TerminalSafe(why).c_str());
        Attention(*this, on ? kTextStartWithMouseNotOn : kTextStartWithMouseNotOff);
    });
}

void CVexmoDlg::ExitProgram() {
    ui::OpenDialogs().CloseAll();
    EndDialog(1);
}

bool CVexmoDlg::MissingMouseCheck() {
    if (session_->link().anyHandleOpen()) return true;
    // A mouse that is there but cannot be opened lacks the udev rule: say so on the terminal.
    for (const std::string& path : session_->link().unopenable()) {
        std::fprintf(stderr,
                     "vexmo: the mouse is at %s but cannot be opened; install the udev rule "
                     "70-vexmo.rules (see the README)\n",
                     path.c_str());
    }
    // Started by itself and not looked at since: without the mouse there is nothing to do.
    if (startedHidden_ && (!isVisible() || isMinimized())) {
        ExitProgram();
        return false;
    }
    missingMouseWarning_ =
        std::make_unique<CAttentionDlg>(model_.language, model_.language.text(kTextCaption),
                                        model_.language.text(kTextNoMouse), nullptr);
    missingMouseWarning_->ShowModeless();
    return true;
}

void CVexmoDlg::HealthTick() {
    session_->OnHealthTick();
    display_.ShowBattery(session_->status());
    trayStatus_->Update(model_, session_->status());
}

bool CVexmoDlg::SaveFiles() {
    failedSave_ = model_.SaveFiles();
    failedSave_.retried = !failedSave_.ok();
    return failedSave_.ok();
}

SaveReport CVexmoDlg::SaveNow() {
    const bool saved = SaveFiles();
    if (!saved) armDeferredSave();
    fileNotices_->SaveDone(saved, model_.configFolder());
    return failedSave_;
}

SaveReport CVexmoDlg::SaveFilesNow() {
    return SaveNow();
}

void CVexmoDlg::RunInTurn(std::function<void()> work) {
    if (shutDown_) return;
    queued_.push_back(std::move(work));
    RunQueued();
}

void CVexmoDlg::RunQueued() {
    // A request that opens a loop (none does today) still finishes before the next one starts.
    if (runningQueued_) return;
    runningQueued_ = true;
    while (!queued_.empty() && progressShown_ == 0 && !shutDown_) {
        const std::function<void()> work = std::move(queued_.front());
        queued_.pop_front();
        work();
    }
    runningQueued_ = false;
}

void CVexmoDlg::ShowProgress() {
    ++progressShown_;
    CProgressBarDlg progress(Text{}, model_.language.text(kTextProgress));
    progress.DoModal(this);
    --progressShown_;
    // Served from the window's own loop, not from inside the upload that opened the progress.
    if (progressShown_ == 0 && !queued_.empty()) post(msg::kRunQueued, 0, 0);
}

void CVexmoDlg::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    platform::services().sleep(50);
    if (savePending_) {
        platform::Window::killTimer(timer::kSave);
        savePending_ = false;
        if (!SaveFiles()) FileNotices::SaveFailedAtExit(failedSave_.failed);
    }
    // Requests still waiting are not run any more; their programs learn that no answer came.
    queued_.clear();
    session_->CloseHandles();
    platform::services().tray().remove();
    missingMouseWarning_.reset();
    fileNotices_->Close();
}

int CVexmoDlg::Attention(platform::Window& owner, int messageText) {
    return Attention(owner, model_.language.text(kTextCaption), model_.language.text(messageText));
}

int CVexmoDlg::Attention(platform::Window& owner, const Text& caption, const Text& message) {
    CAttentionDlg attention(model_.language, caption, message, &owner);
    // Listed, so that the program's end does not wait for it.
    ui::OpenDialogs().Register(&attention);
    const int result = attention.DoModal();
    ui::OpenDialogs().Unregister(&attention);
    return result;
}

// --- AssignmentHost ---

ui::CComboButton* CVexmoDlg::buttonSlot(int controlId) {
    const int button = controlId - id::kFirstButtonSlot;
    return button >= 0 && button < 6 ? display_.buttonSlot(button) : nullptr;
}

void CVexmoDlg::WarnLeftClickRestored() {
    setTimer(timer::kLeftClickWarning, timer::kLeftClickWarningMs);
}

// --- DeviceHost ---

void CVexmoDlg::postDeviceChange(uint8_t pollingCode, uint8_t levelByte) {
    post(msg::kDeviceChangeReport, 1, pollingCode | (levelByte << 8));
}

void CVexmoDlg::showUploadProgress() {
    ShowProgress();
}

void CVexmoDlg::refreshDisplay() {
    display_.Refresh(model_, model_.language);
    trayStatus_->Update(model_, session_->status());
}

void CVexmoDlg::setWorkingDpiPosition(int position) {
    display_.setWorkingDpiPosition(position);
}

void CVexmoDlg::onSensorChanged() {
    display_.SetSensorOptionShown(model_.dpiSteps.capability());
    display_.SetDpiMaximum(model_.dpiSteps.count());
    refreshDisplay();  // the DPI labels and the active level follow the new defaults at once
    // The new defaults were written already; a write that failed is tried again.
    armDeferredSave();
}

void CVexmoDlg::armDeferredSave() {
    // Later changes do not put the save off: a steady stream of them is saved all the same.
    if (savePending_) return;
    savePending_ = true;
    setTimer(timer::kSave, timer::kSaveDelayMs);
}

void CVexmoDlg::SettingsChanged(unsigned uploadGroups) {
    // Due from the moment it is made: an exit before the upload timer still writes it.
    armDeferredSave();
    session_->ScheduleUpload(uploadGroups);
}

}  // namespace vexmo
