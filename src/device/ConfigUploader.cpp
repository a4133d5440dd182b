/*
 * Turns the current profile into reports for the mouse and sends only what differs from the
 * shadows, copies of what the mouse last took. BeginUpload resolves the macro buttons, then queues
 * steps for each pending group and for the macros. SendNextStep takes the steps one at a time, and
 * FinishUpload puts the groups whose sends failed back into pending. UploadPending runs the same
 * sequence, blocking on the sender's pauses. A shadow changes only in a step's success callback or
 * in PrimeShadows, which fills all of them without sending.
 */
#include "device/ConfigUploader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "macros/MacroLibrary.h"
#include "settings/ConfigModel.h"

namespace vexmo {

namespace {

// First byte of a button code that marks a macro button; ResolveMacroButtons and PlanMacros skip
// every other button.
constexpr uint8_t kMacroType = 0x90;
constexpr int kMacroPacketBytes = 25;
constexpr int kMacroNameText = 34;  // "Disabled": the button's macro left the library

// Whether the first count bytes differ.
template <typename Shadow, typename Image>
bool differs(const Shadow& shadow, const Image& image, size_t count) {
    // Both ranges must hold at least count bytes: count are read from image and as many from
    // shadow.
    return !std::equal(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(count),
                       shadow.begin());
}

template <typename Shadow, typename Image>
void copyInto(Shadow& shadow, const Image& image, size_t count) {
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(count), shadow.begin());
}

}  // namespace

ConfigUploader::ConfigUploader(ConfigModel& model, MacroLibrary& library, ReportSender& sender)
    : model_(model), library_(library), sender_(sender) {}

void ConfigUploader::Plan(std::function<void(ReportBuffer&)> build, std::function<void(bool)> taken,
                          unsigned group) {
    // Steps go to the back of the queue and are sent in the order they were planned.
    steps_.push_back({std::move(build), std::move(taken), group});
}

void ConfigUploader::PlanPayload(uint8_t command, std::span<const uint8_t> payload,
                                 std::function<void()> taken, unsigned group) {
    // The payload is copied into the closure because the span may not outlive planning, while
    // build runs only when the step is sent.
    std::vector<uint8_t> bytes(payload.begin(), payload.end());
    Plan(
        [command, bytes = std::move(bytes)](ReportBuffer& buffer) {
            buffer.Begin(command, static_cast<uint8_t>(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), buffer.payload().begin());
        },
        [taken = std::move(taken)](bool ok) {
            // The callback runs only on success, so a shadow never takes a value the mouse
            // refused.
            if (ok) taken();
        },
        group);
}

ConfigUploader::Result ConfigUploader::UploadPending() {
    // If an upload is already running or no handle is open, the default Result (ran false) comes
    // back and pending is left untouched.
    if (!BeginUpload()) return {};
    while (stepsLeft()) {
        SendNextStep();
        // Every step is followed by a pause, so a pause step adds a second one.
        sender_.Pause();
    }
    return FinishUpload();
}

// The plan compares the profile with the shadows once, at its start; a shadow takes a value
// only when the mouse took it, so a change made while the upload runs is sent by the next one.
bool ConfigUploader::BeginUpload() {
    if (uploading_) return false;
    // Cleared before the handle check, so FinishUpload's showProgress counts only this upload's
    // sends.
    sender_.clearSent();
    if (!sender_.hasHandle()) return false;
    uploading_ = true;
    // The pending groups move into this upload; groups marked from now on collect in pending_ for
    // the next one.
    planned_ = pending_;
    pending_ = 0;
    failed_ = 0;
    // A progress suppression is used up by this upload.
    quiet_ = suppressProgress_;
    suppressProgress_ = false;

    // Must run before PlanButtons: it rewrites the macro buttons' codes, which BuildButtonImage
    // reads, and disables buttons whose macro is gone.
    ResolveMacroButtons();
    if (planned_ & kUploadButtons) PlanButtons();
    if (planned_ & kUploadPerformance) PlanPerformance();
    if (planned_ & kUploadPower) PlanPower();
    if (planned_ & kUploadMotionWakeup) PlanMotionWakeup();
    // Macros go with the buttons that call them, whatever was pending.
    PlanMacros(true);
    return true;
}

int ConfigUploader::SendNextStep() {
    if (steps_.empty()) return 0;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // A pause step has no build and group 0, so nothing is sent but the pacing is still returned.
    if (step.build) {
        step.build(sender_.buffer());
        const bool ok = sender_.SendReport();
        // The failed group is only recorded here; it becomes pending again in FinishUpload.
        if (!ok) failed_ |= step.group;
        if (step.taken) step.taken(ok);
    }
    return ReportSender::kPacingMs;
}

ConfigUploader::Result ConfigUploader::FinishUpload() {
    Result result;
    if (!uploading_) return result;
    uploading_ = false;
    steps_.clear();
    result.ran = true;
    // Example: planned Buttons|Performance and one DPI send failed, so only kUploadPerformance is
    // pending again.
    pending_ |= failed_;
    result.failed = failed_ != 0;
    // Progress is wanted only if a report actually went out and the upload was not suppressed.
    result.showProgress = sender_.sent() && !quiet_;
    return result;
}

void ConfigUploader::AbandonUpload() {
    if (!uploading_) return;
    uploading_ = false;
    steps_.clear();
    // Every planned group is pending again because its unsent steps are dropped; the shadows
    // already updated stay, so the next upload resends only what still differs.
    pending_ |= planned_ | failed_;
}

void ConfigUploader::ResolveMacroButtons() {
    macroNumbers_.clear();
    // Numbers start at 1 and follow button order, one per distinct library position. Example:
    // buttons 0 and 3 share a macro and button 2 has another, giving 0→1, 2→2, 3→1.
    uint8_t next = 1;
    ProfileRecord& profile = model_.currentProfile();
    for (auto& button : profile.buttons) {
        if (button.code[0] != kMacroType) continue;
        std::optional<MacroLocation> found;
        // A key index of 0 skips the lookup, so the button is treated as having lost its macro.
        if (button.macroKeyIndex != 0) found = library_.FindMacroByKeyIndex(button.macroKeyIndex);
        const MacroItem* item = found ? library_.ItemAt(*found) : nullptr;
        if (!item || !item->macro) {
            // With its macro gone the button is disabled: its code is zeroed and it takes the
            // language's text as its name.
            button.name = model_.language.text(kMacroNameText);
            button.code = {0, 0, 0};
            continue;
        }
        const auto key = std::make_tuple(found->stage, found->stage0Index, found->stage1Index,
                                         found->stage2Index);
        // try_emplace keeps the existing number when a second button calls the same macro.
        auto [it, added] = macroNumbers_.try_emplace(key, next);
        if (added) ++next;
        // The copy into the button happens only on a requested resolution; the flag is cleared
        // below, so it happens once.
        if (copyMacros_) SetButtonMacro(button, item->macro.get());
        button.code = MacroButtonCode(it->second, *item->macro);
    }
    copyMacros_ = false;
}

void ConfigUploader::PlanButtons() {
    const ButtonImage image = BuildButtonImage(model_.currentProfile());
    // The image holds six buttons of 3 bytes each, and each payload starts with the button index.
    // A pause is planned after each button whether or not it is sent.
    for (size_t d = 0; d < 6; ++d) {
        const auto* button = image.data() + 3 * d;
        if (!std::equal(button, button + 3, buttonShadow_.data() + 3 * d)) {
            const std::array<uint8_t, 4> payload = {static_cast<uint8_t>(d), button[0], button[1],
                                                    button[2]};
            const std::array<uint8_t, 3> code = {button[0], button[1], button[2]};
            PlanPayload(
                command::kButton, payload,
                [this, d, code] {
                    // Only this button's 3 bytes go into the shadow, taken from the captured code.
                    std::copy(code.begin(), code.end(), buttonShadow_.data() + 3 * d);
                },
                kUploadButtons);
        }
        PlanPause();
    }
}

void ConfigUploader::PlanPerformance() {
    const ProfileRecord& profile = model_.currentProfile();
    const uint8_t polling = PollingCode(profile);
    const uint8_t liftOff = LiftOffCode(profile);
    const uint8_t debounce = DebounceValue(profile);
    const DpiImage dpi = BuildDpiImage(profile, model_.dpiSteps);
    const ColourImage colours = BuildColourImage(profile);
    const LightingImage lighting = BuildLightingImage(profile);
    // lighting[0] is the payload length, so the length byte plus that many bytes are compared.
    // Example: lighting[0] = 10 gives 11 bytes.
    const size_t lightingBytes = lighting[0] + 1u;
    constexpr unsigned group = kUploadPerformance;

    // Only the first 17 bytes of the DPI image are compared and shadowed, but the whole image is
    // sent.
    if (differs(dpiShadow_, dpi, 17)) {
        PlanPayload(
            command::kDpiLevels, dpi, [this, dpi] { copyInto(dpiShadow_, dpi, 17); }, group);
    }
    if (colourShadow_ != colours) {
        PlanPayload(
            command::kDpiColours, colours, [this, colours] { colourShadow_ = colours; }, group);
    }
    if (pollingShadow_ != polling) {
        PlanPayload(
            command::kPollingRate, std::array<uint8_t, 1>{polling},
            [this, polling] { pollingShadow_ = polling; }, group);
    }
    if (liftOffShadow_ != liftOff) {
        PlanPayload(
            command::kLiftOff, std::array<uint8_t, 2>{liftOff, 0},
            [this, liftOff] { liftOffShadow_ = liftOff; }, group);
    }
    if (debounceShadow_ != debounce) {
        PlanPayload(
            command::kDebounce, std::array<uint8_t, 1>{debounce},
            [this, debounce] { debounceShadow_ = debounce; }, group);
    }
    if (differs(lightingShadow_, lighting, lightingBytes)) {
        Plan(
            [lighting](ReportBuffer& buffer) {
                buffer.Begin(command::kLighting, lighting[0]);
                // Bytes 6 to 30: the length, then the payload.
                std::copy(lighting.begin(), lighting.end(), buffer.bytes().begin() + 6);
            },
            [this, lighting, lightingBytes](bool ok) {
                // Only the counted bytes reach the shadow, matching the comparison above.
                if (ok) copyInto(lightingShadow_, lighting, lightingBytes);
            },
            group);
    }
}

void ConfigUploader::PlanPower() {
    const PowerImage power = BuildPowerImage(model_.currentProfile());
    // If nothing differs, nothing is planned, not even a pause.
    if (powerShadow_ == power) return;
    PlanPayload(
        command::kPower, power, [this, power] { powerShadow_ = power; }, kUploadPower);
}

void ConfigUploader::PlanMotionWakeup() {
    const uint8_t value = MotionWakeupValue(model_.currentProfile());
    if (motionWakeupShadow_ == value) return;
    PlanPayload(
        command::kMotionWakeup, std::array<uint8_t, 1>{value},
        [this, value] { motionWakeupShadow_ = value; }, kUploadMotionWakeup);
}

void ConfigUploader::PlanMacros(bool sending) {
    // What the mouse will hold under each number once the steps planned so far are taken:
    // buttons that share a macro send it once.
    auto holds = macroShadows_;
    // holds starts as a copy of the shadows and takes each planned image, so a macro shared by
    // several buttons is planned only once.
    for (const auto& button : model_.currentProfile().buttons) {
        if (button.code[0] != kMacroType) continue;
        // The low four bits of code[1] give the number, 0 to 15, which indexes the 16 shadows.
        const uint8_t number = button.code[1] & 0x0F;
        const auto image =
            std::make_shared<const MacroImage>(BuildMacroImage(button.macro, number));
        // While priming, the shadow takes the image at once and no step is planned.
        if (!sending) {
            copyInto(macroShadows_[number], *image, kMacroShadowBytes);
            continue;
        }
        if (!differs(holds[number], *image, kMacroShadowBytes)) {
            // An unchanged macro still gets a pause, keeping the pacing per macro button.
            PlanPause();
            continue;
        }
        copyInto(holds[number], *image, kMacroShadowBytes);
        // The header's step count decides how many bytes follow it; the model never holds
        // more than 50 steps, which keeps the packet count within its four bits.
        const int stepBytes = 3 * std::min<int>((*image)[3], MacroRecord::kMaxDeviceSteps);
        // Example: 50 steps make 150 bytes and 6 packets; 0 steps still make 1 packet.
        const int packets = std::max(1, (stepBytes + kMacroPacketBytes - 1) / kMacroPacketBytes);
        // The shadow takes the macro once the mouse took every packet of it.
        auto allTaken = std::make_shared<bool>(true);
        for (int p = 0; p < packets; ++p) {
            const int remaining = stepBytes - kMacroPacketBytes * p;
            // The length byte counts the data plus one. Example: with 60 bytes, packets 0 and 1
            // get 26 and packet 2 (remaining 10) gets 11.
            const uint8_t length =
                remaining > kMacroPacketBytes ? kMacroPacketBytes + 1 : remaining + 1;
            const bool last = p + 1 == packets;
            Plan(
                [image, number, length, p, packets](ReportBuffer& buffer) {
                    buffer.Begin(command::kMacroPacket, length,
                                 static_cast<uint8_t>(p * 16 + (packets & 0x0F)));
                    buffer[7] = number;
                    const auto* from = image->data() + 4 + kMacroPacketBytes * p;
                    // Each packet copies 25 bytes from the image, starting after its first four
                    // bytes (byte 3 holds the step count).
                    std::copy(from, from + kMacroPacketBytes, buffer.bytes().begin() + 8);
                },
                [this, image, number, allTaken, last](bool ok) {
                    *allTaken = *allTaken && ok;
                    if (last && *allTaken)
                        copyInto(macroShadows_[number], *image, kMacroShadowBytes);
                },
                kUploadButtons);
        }
        PlanPause();
    }
}

void ConfigUploader::PrimeShadows() {
    const ProfileRecord& profile = model_.currentProfile();
    // Priming makes the shadows equal to the profile, so the next upload sends only what changes
    // after this point.
    buttonShadow_ = BuildButtonImage(profile);
    pollingShadow_ = PollingCode(profile);
    liftOffShadow_ = LiftOffCode(profile);
    debounceShadow_ = DebounceValue(profile);
    dpiShadow_ = BuildDpiImage(profile, model_.dpiSteps);
    colourShadow_ = BuildColourImage(profile);
    const LightingImage lighting = BuildLightingImage(profile);
    copyInto(lightingShadow_, lighting, lighting[0] + 1u);
    powerShadow_ = BuildPowerImage(profile);
    motionWakeupShadow_ = MotionWakeupValue(profile);
    // Resolution must come first so the buttons' codes carry the macro numbers that
    // PlanMacros(false) indexes by.
    ResolveMacroButtons();
    PlanMacros(false);
}

}  // namespace vexmo
