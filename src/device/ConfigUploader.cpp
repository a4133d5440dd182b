#include "device/ConfigUploader.h"

#include <algorithm>

#include "macros/MacroLibrary.h"
#include "settings/ConfigModel.h"

namespace vexmo {

namespace {

constexpr uint8_t kMacroType = 0x90;
constexpr int kMacroPacketBytes = 25;
constexpr int kMacroNameText = 34;  // "Disabled": the button's macro left the library

// Whether the first count bytes differ.
template <typename Shadow, typename Image>
bool differs(const Shadow& shadow, const Image& image, size_t count) {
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

bool ConfigUploader::SendPayload(uint8_t command, std::span<const uint8_t> payload) {
    auto& buffer = sender_.buffer();
    buffer.Begin(command, static_cast<uint8_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), buffer.payload().begin());
    return sender_.SendReport();
}

// A shadow holds only what reached the mouse: a send that failed leaves it, and its group stays
// pending for the next upload.
ConfigUploader::Result ConfigUploader::UploadPending() {
    Result result;
    sender_.clearSent();
    if (!sender_.hasHandle()) return result;
    result.ran = true;

    ResolveMacroButtons();
    unsigned failed = 0;
    if ((pending_ & kUploadButtons) && !UploadButtons()) failed |= kUploadButtons;
    if ((pending_ & kUploadPerformance) && !UploadPerformance()) failed |= kUploadPerformance;
    if ((pending_ & kUploadPower) && !UploadPower()) failed |= kUploadPower;
    if ((pending_ & kUploadMotionWakeup) && !UploadMotionWakeup()) failed |= kUploadMotionWakeup;
    // Macros go with the buttons that call them.
    if (!UploadMacros(true)) failed |= kUploadButtons;
    pending_ = failed;

    result.showProgress = sender_.sent() && !suppressProgress_;
    result.failed = failed != 0;
    suppressProgress_ = false;
    return result;
}

void ConfigUploader::ResolveMacroButtons() {
    macroNumbers_.clear();
    uint8_t next = 1;
    ProfileRecord& profile = model_.currentProfile();
    for (auto& button : profile.buttons) {
        if (button.code[0] != kMacroType) continue;
        std::optional<MacroLocation> found;
        if (button.macroKeyIndex != 0) found = library_.FindMacroByKeyIndex(button.macroKeyIndex);
        const MacroItem* item = found ? library_.ItemAt(*found) : nullptr;
        if (!item || !item->macro) {
            button.name = model_.language.text(kMacroNameText);
            button.code = {0, 0, 0};
            continue;
        }
        const auto key = std::make_tuple(found->stage, found->stage0Index, found->stage1Index,
                                         found->stage2Index);
        auto [it, added] = macroNumbers_.try_emplace(key, next);
        if (added) ++next;
        if (copyMacros_) SetButtonMacro(button, item->macro.get());
        button.code = MacroButtonCode(it->second, *item->macro);
    }
    copyMacros_ = false;
}

bool ConfigUploader::UploadButtons() {
    const ButtonImage image = BuildButtonImage(model_.currentProfile());
    bool ok = true;
    for (size_t d = 0; d < 6; ++d) {
        const auto* button = image.data() + 3 * d;
        if (!std::equal(button, button + 3, buttonShadow_.data() + 3 * d)) {
            const std::array<uint8_t, 4> payload = {static_cast<uint8_t>(d), button[0], button[1],
                                                    button[2]};
            if (SendPayload(command::kButton, payload)) {
                std::copy(button, button + 3, buttonShadow_.data() + 3 * d);
            } else {
                ok = false;
            }
        }
        sender_.Pause();
    }
    return ok;
}

bool ConfigUploader::UploadPerformance() {
    const ProfileRecord& profile = model_.currentProfile();
    const uint8_t polling = PollingCode(profile);
    const uint8_t liftOff = LiftOffCode(profile);
    const uint8_t debounce = DebounceValue(profile);
    const DpiImage dpi = BuildDpiImage(profile, model_.dpiSteps);
    const ColourImage colours = BuildColourImage(profile);
    const LightingImage lighting = BuildLightingImage(profile);
    const size_t lightingBytes = lighting[0] + 1u;

    bool ok = true;
    // Sends when the value differs from its shadow, and takes it as the shadow once sent.
    auto sendIfChanged = [&](bool changed, auto send, auto record) {
        if (!changed) return;
        if (send()) {
            record();
        } else {
            ok = false;
        }
    };
    sendIfChanged(
        differs(dpiShadow_, dpi, 17), [&] { return SendPayload(command::kDpiLevels, dpi); },
        [&] { copyInto(dpiShadow_, dpi, 17); });
    sendIfChanged(
        colourShadow_ != colours, [&] { return SendPayload(command::kDpiColours, colours); },
        [&] { colourShadow_ = colours; });
    sendIfChanged(
        pollingShadow_ != polling,
        [&] { return SendPayload(command::kPollingRate, std::array<uint8_t, 1>{polling}); },
        [&] { pollingShadow_ = polling; });
    sendIfChanged(
        liftOffShadow_ != liftOff,
        [&] {
            return SendPayload(command::kLiftOff, std::array<uint8_t, 2>{liftOff, 0});
        },
        [&] { liftOffShadow_ = liftOff; });
    sendIfChanged(
        debounceShadow_ != debounce,
        [&] { return SendPayload(command::kDebounce, std::array<uint8_t, 1>{debounce}); },
        [&] { debounceShadow_ = debounce; });
    sendIfChanged(
        differs(lightingShadow_, lighting, lightingBytes),
        [&] {
            auto& buffer = sender_.buffer();
            buffer.Begin(command::kLighting, lighting[0]);
            // Bytes 6 to 30: the length, then the payload.
            std::copy(lighting.begin(), lighting.end(), buffer.bytes().begin() + 6);
            return sender_.SendReport();
        },
        [&] { copyInto(lightingShadow_, lighting, lightingBytes); });
    return ok;
}

bool ConfigUploader::UploadPower() {
    const PowerImage power = BuildPowerImage(model_.currentProfile());
    if (powerShadow_ == power) return true;
    if (!SendPayload(command::kPower, power)) return false;
    powerShadow_ = power;
    return true;
}

bool ConfigUploader::UploadMotionWakeup() {
    const uint8_t value = MotionWakeupValue(model_.currentProfile());
    if (motionWakeupShadow_ == value) return true;
    if (!SendPayload(command::kMotionWakeup, std::array<uint8_t, 1>{value})) return false;
    motionWakeupShadow_ = value;
    return true;
}

bool ConfigUploader::UploadMacros(bool sending) {
    bool ok = true;
    for (const auto& button : model_.currentProfile().buttons) {
        if (button.code[0] != kMacroType) continue;
        const uint8_t number = button.code[1] & 0x0F;
        const MacroImage image = BuildMacroImage(button.macro, number);
        if (!differs(macroShadows_[number], image, kMacroShadowBytes)) {
            sender_.Pause();
            continue;
        }
        bool sent = true;
        if (sending) {
            // The header's step count decides how many bytes follow it; the model never holds
            // more than 50 steps, which keeps the packet count within its four bits.
            const int stepBytes = 3 * std::min<int>(image[3], MacroRecord::kMaxDeviceSteps);
            const int packets =
                std::max(1, (stepBytes + kMacroPacketBytes - 1) / kMacroPacketBytes);
            for (int p = 0; p < packets; ++p) {
                const int remaining = stepBytes - kMacroPacketBytes * p;
                const uint8_t length =
                    remaining > kMacroPacketBytes ? kMacroPacketBytes + 1 : remaining + 1;
                auto& buffer = sender_.buffer();
                buffer.Begin(command::kMacroPacket, length,
                             static_cast<uint8_t>(p * 16 + (packets & 0x0F)));
                buffer[7] = number;
                const auto* from = image.data() + 4 + kMacroPacketBytes * p;
                std::copy(from, from + kMacroPacketBytes, buffer.bytes().begin() + 8);
                sent = sender_.SendReport() && sent;
            }
        }
        if (sent) {
            copyInto(macroShadows_[number], image, kMacroShadowBytes);
        } else {
            ok = false;
        }
        sender_.Pause();
    }
    return ok;
}

void ConfigUploader::PrimeShadows() {
    const ProfileRecord& profile = model_.currentProfile();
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
    ResolveMacroButtons();
    UploadMacros(false);
}

}  // namespace vexmo
