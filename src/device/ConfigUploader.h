// Keeps the mouse equal to the current profile with as few reports as possible: pending groups,
// a shadow of every command's last payload, macro numbering for the buttons, and the upload.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <tuple>

#include "device/ProfilePayloads.h"
#include "device/ReportSender.h"
#include "macros/MacroDeviceForm.h"

namespace vexmo {

struct ConfigModel;
class MacroLibrary;
struct MacroLocation;

// Command groups a settings change marks for the next upload.
enum UploadGroup : unsigned {
    kUploadButtons = 1u << 0,
    kUploadPerformance = 1u << 1,  // DPI levels and colours, polling, lift-off, debounce, lighting
    kUploadPower = 1u << 2,        // power-down time and moving-lighting switch
    kUploadMotionWakeup = 1u << 3,
    kUploadAll = kUploadButtons | kUploadPerformance | kUploadPower | kUploadMotionWakeup,
};

class ConfigUploader {
public:
    static constexpr size_t kMacroShadowBytes = 512;
    static constexpr int kMacroNumbers = 16;  // the low four bits of the button code

    ConfigUploader(ConfigModel& model, MacroLibrary& library, ReportSender& sender);

    void MarkPending(unsigned groups) { pending_ |= groups; }
    bool isPending(unsigned groups) const { return (pending_ & groups) != 0; }
    unsigned pending() const { return pending_; }
    // Drops the pending groups: for a caller that knows the shadows hold the profile already.
    void ClearPending() { pending_ = 0; }
    // The next upload that sends something shows no progress window.
    void SuppressProgressOnce() { suppressProgress_ = true; }
    // The next macro resolution copies the library macros into the buttons' copies.
    void RequestMacroCopy() { copyMacros_ = true; }

    struct Result {
        bool ran = false;           // a feature handle was open
        bool showProgress = false;  // something was sent and the progress window is wanted
        bool failed = false;        // a send failed: its group stays pending
    };
    // Sends, for each pending group, what differs from the shadows, then the changed macros,
    // pausing on the sender's clock after every step. A shadow takes a value only once the mouse
    // took it; a group with a failed send stays pending. Without an open handle nothing happens
    // and the groups stay pending.
    Result UploadPending();

    // The same upload in steps, for a caller that waits between them without blocking (the
    // window, on a timer): BeginUpload plans what differs (false, nothing planned, without an
    // open handle); each SendNextStep sends one report or passes one pause and returns the pause
    // due after it; FinishUpload tells the outcome once no step is left. Groups marked while an
    // upload runs wait for the next one, as does a progress suppression.
    bool BeginUpload();
    bool uploading() const { return uploading_; }
    bool stepsLeft() const { return !steps_.empty(); }
    int SendNextStep();
    Result FinishUpload();
    // Drops the steps not taken yet; their groups are pending again.
    void AbandonUpload();

    // Fills every shadow from the current profile without sending.
    void PrimeShadows();
    // Numbers the macro buttons of the current profile and checks their macros still exist.
    void ResolveMacroButtons();

    // Shadows, for tests.
    const ButtonImage& buttonShadow() const { return buttonShadow_; }

private:
    // One step of an upload: a report built when it is sent (so its sequence number follows the
    // reports before it), or a pause on its own; `taken` learns whether the mouse took it.
    struct Step {
        std::function<void(ReportBuffer&)> build;
        std::function<void(bool taken)> taken;
        unsigned group = 0;
    };
    void Plan(std::function<void(ReportBuffer&)> build, std::function<void(bool)> taken,
              unsigned group);
    void PlanPause() { steps_.push_back({}); }
    void PlanPayload(uint8_t command, std::span<const uint8_t> payload, std::function<void()> taken,
                     unsigned group);
    void PlanButtons();
    void PlanPerformance();
    void PlanPower();
    void PlanMotionWakeup();
    // Sending off: the shadows take the images at once, and nothing waits.
    void PlanMacros(bool sending);

    ConfigModel& model_;
    MacroLibrary& library_;
    ReportSender& sender_;

    unsigned pending_ = 0;
    bool suppressProgress_ = false;
    bool copyMacros_ = false;

    // The upload under way.
    bool uploading_ = false;
    std::deque<Step> steps_;
    unsigned planned_ = 0;  // the groups it serves
    unsigned failed_ = 0;   // the groups whose sends failed
    bool quiet_ = false;    // it shows no progress window

    ButtonImage buttonShadow_{};
    DpiImage dpiShadow_{};
    ColourImage colourShadow_{};
    uint8_t pollingShadow_ = 0;
    uint8_t liftOffShadow_ = 0;
    uint8_t debounceShadow_ = 0;
    LightingImage lightingShadow_{};
    PowerImage powerShadow_{};
    uint8_t motionWakeupShadow_ = 0;
    std::array<std::array<uint8_t, kMacroShadowBytes>, kMacroNumbers> macroShadows_{};
    // Device macro number of each library position in the last resolution.
    std::map<std::tuple<int, int, int, int>, uint8_t> macroNumbers_;
};

}  // namespace vexmo
