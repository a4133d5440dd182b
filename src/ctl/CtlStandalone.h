// vexmoctl without a running window: it holds the instance lock, loads the files as the window
// does, opens the mouse, applies the command, sends what changed and saves at once. What it
// could not write is told, with exit status 1.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "ctl/CtlCommands.h"
#include "ctl/CtlTarget.h"
#include "device/DeviceHost.h"
#include "device/DeviceSession.h"
#include "macros/MacroLibrary.h"
#include "settings/ConfigModel.h"

namespace vexmo {

namespace hid {
class HidBackend;
}

class CtlStandalone final : public CtlTarget, public QuietDeviceHost {
public:
    struct Options {
        std::string dataDirectory;  // ends with '/'
        std::string locale;         // chooses the language a first start installs
    };

    CtlStandalone(Options options, hid::HidBackend& backend, Clock& clock);
    ~CtlStandalone();

    CtlResult Run(const CtlRequest& request);

    // CtlTarget
    ConfigModel& model() override { return model_; }
    MacroLibrary& library() override { return library_; }
    DeviceSession& session() override { return *session_; }
    SaveReport Apply(unsigned uploadGroups, bool pageWrite) override;
    SaveReport ProfileImported(int slot) override;
    SaveReport Restore() override;

private:
    // As a QuietDeviceHost nothing is shown: the upload and the save run at once instead of on
    // timers.

    void Load();
    SaveReport SaveFiles();
    // What the run wrote besides the command's own save (the load's repairs, a new sensor's
    // defaults) and could not: told on stderr, and the exit status is 1.
    void TellUnwritten(CtlResult& result, uint16_t sensorAtLoad);
    // After an upload that failed: the change is sent once more if a fresh scan finds the mouse.
    // nullopt when that went through; else why not (the mouse went away, or refused it).
    std::optional<CtlResult> RetryUpload();

    Options options_;
    ConfigModel model_;
    MacroLibrary library_;
    std::unique_ptr<DeviceSession> session_;
    bool saved_ = false;  // the command saved the files itself
    bool uploadFailed_ = false;
};

}  // namespace vexmo
