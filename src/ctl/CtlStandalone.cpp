#include "ctl/CtlStandalone.h"

#include "device/ConfigUploader.h"
#include "macros/MacroLibraryFile.h"
#include "performance/DpiLevelRules.h"
#include "settings/AppPaths.h"
#include "settings/LanguageFiles.h"

namespace vexmo {

CtlStandalone::CtlStandalone(Options options, hid::HidBackend& backend, Clock& clock)
    : options_(std::move(options)) {
    model_.dataDirectory = options_.dataDirectory;
    session_ = std::make_unique<DeviceSession>(model_, library_, backend, clock, *this);
}

CtlStandalone::~CtlStandalone() {
    session_->CloseHandles();
}

void CtlStandalone::Load() {
    // The same steps and order as the window's start-up, without the window.
    EnsureDataDirectory(model_.dataDirectory);
    InstallLanguageFiles(model_.dataDirectory, options_.locale);
    model_.language.load(model_.dataDirectory, 1.0);
    ReadMacroLibraryFile(model_.dataDirectory + "config/MacroLibraryFile.mlf", library_);
    model_.LoadSettings();
    model_.BuildDpiSteps();
    model_.currentSlotTab = model_.currentSlot();
}

CtlResult CtlStandalone::Run(const CtlRequest& request) {
    // Bad usage is refused before any file is read or written.
    if (CtlResult usage = CheckUsage(request); usage.code != kCtlDone) return usage;
    Load();
    // What the load found is told first; the files it could not write follow the command's
    // outcome, unless the command's own save wrote them after all.
    FileProblems found = model_.problems;
    found.unwritten.clear();
    std::string told;
    for (const std::string& line : DescribeFileProblems(found, model_.configFolder()))
        told += "vexmoctl: " + line + "\n";
    const uint16_t sensorAtLoad = model_.sensorId;
    const bool onlyFiles = IsReadOnly(request) && request.args.front() != "status";
    if (!onlyFiles) {
        // Shadows primed from the profile, the mouse opened and its status read. The upload a
        // connection schedules would find nothing that differs from the shadows just primed, so
        // it is dropped with its pauses; unless the mouse reported another sensor, whose DPI
        // defaults the profiles took and the mouse must receive.
        session_->Start();
        if (model_.sensorId == sensorAtLoad) {
            session_->uploader().ClearPending();
        } else {
            session_->UploadPending();
        }
    }
    CtlResult result = RunCommand(request, *this);
    if (result.code == kCtlDone && uploadFailed_) {
        if (auto failure = RetryUpload()) result = *failure;
    }
    TellUnwritten(result, sensorAtLoad);
    result.err = told + result.err;
    return result;
}

std::optional<CtlResult> CtlStandalone::RetryUpload() {
    // A fresh scan tells a mouse that went away from one still there, which gets the change once
    // more: through its other product when only one went away.
    DeviceLink& link = session_->link();
    link.ConnectDevices();
    if (link.connected()) {
        session_->UploadPending();
        if (session_->uploader().pending() == 0) return std::nullopt;
        link.ConnectDevices();
    }
    if (!link.connected()) {
        return CtlResult{kCtlNoMouse,
                         {},
                         "vexmoctl: the mouse went away before it took the change; the profile "
                         "keeps it\n"};
    }
    return CtlResult{
        kCtlRefused, {}, "vexmoctl: the mouse did not take the change; the profile keeps it\n"};
}

void CtlStandalone::TellUnwritten(CtlResult& result, uint16_t sensorAtLoad) {
    std::vector<std::string> unwritten;
    if (!saved_) {
        // Nothing saved after the load: what it failed to write is still unwritten, and a new
        // sensor's defaults must reach the files as well as the mouse.
        unwritten = model_.problems.unwritten;
        if (model_.sensorId != sensorAtLoad) unwritten = SaveFiles().failed;
    }
    if (unwritten.empty()) return;
    result.err += "vexmoctl: " + JoinPaths(unwritten) + " could not be written\n";
    if (result.code == kCtlDone) result.code = kCtlRefused;
}

SaveReport CtlStandalone::Apply(unsigned uploadGroups, bool pageWrite) {
    if (pageWrite) NormaliseAsPageWrite(model_.currentProfile());
    session_->ScheduleUpload(uploadGroups);
    session_->UploadPending();
    // A group whose send failed stays pending.
    if (session_->uploader().pending() != 0) uploadFailed_ = true;
    return SaveFiles();
}

SaveReport CtlStandalone::ProfileImported(int slot) {
    if (slot == model_.currentSlot()) {
        session_->ScheduleUpload(kUploadAll);
        session_->UploadPending();
    }
    return SaveFiles();
}

SaveReport CtlStandalone::Restore() {
    session_->RestoreFactorySettings();
    return SaveFiles();
}

SaveReport CtlStandalone::SaveFiles() {
    saved_ = true;
    return model_.SaveFiles();
}

}  // namespace vexmo
