// Feeds arbitrary bytes to the profile file reader. Whatever it accepts must survive a write and a
// second read unchanged, but for characters that have no place inside a line, which the writer
// turns into spaces.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "base/UserText.h"
#include "settings/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = vexmo::fuzz::ScratchPath("in.psf");
    static const std::string output = vexmo::fuzz::ScratchPath("out.psf");
    vexmo::fuzz::WriteBytes(input, data, size);

    vexmo::ProfileRecord record;
    if (!vexmo::ReadProfileFile(record, input)) return 0;
    for (const auto& button : record.buttons) {
        if (button.macro.actionNum > vexmo::MacroRecord::kMaxActions ||
            button.macro.commandActionNum > vexmo::MacroRecord::kMaxDeviceSteps) {
            std::abort();
        }
    }
    if (!vexmo::SaveProfileFile(record, output)) std::abort();
    vexmo::ProfileRecord written = record;
    for (vexmo::NamedValue& value : written.namedValues)
        value = {vexmo::LineSafe(value.key), vexmo::LineSafe(value.value)};
    for (vexmo::ButtonAssignment& button : written.buttons) {
        button.name = vexmo::LineSafe(button.name);
        button.macro.name = vexmo::LineSafe(button.macro.name);
    }
    for (vexmo::Text* name :
         {&written.pollingRateName, &written.lighting1Name, &written.lighting2Name})
        *name = vexmo::LineSafe(*name);
    vexmo::ProfileRecord again;
    if (!vexmo::ReadProfileFile(again, output) || !(again == written)) std::abort();
    return 0;
}
