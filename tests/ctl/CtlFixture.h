// vexmoctl without a window on the simulated mouse: each run is a fresh tool (as a new process
// would be) on the same mouse and data folder, on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/MouseLog.h"
#include "ctl/CtlStandalone.h"
#include "device/hid/VirtualMouse.h"
#include "settings/ProfileFile.h"
#include "settings/TestFiles.h"

namespace vexmo::test {

class CtlFixture : public ::testing::Test {
protected:
    CtlResult run(std::vector<std::string> args, bool json = false) {
        return runOn(mouse, std::move(args), json);
    }
    CtlResult runOn(hid::HidBackend& backend, std::vector<std::string> args, bool json = false) {
        CtlStandalone tool({dir.dir(), "en_US"}, backend, clock);
        return tool.Run({std::move(args), json});
    }
    std::string file(const std::string& name) const { return dir.dir() + "config/" + name; }
    // Every file of the data folder with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        if (!std::filesystem::exists(dir.dir())) return out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.dir()))
            if (entry.is_regular_file()) out[entry.path().string()] = readBytes(entry.path());
        return out;
    }
    // The profile of a slot as its file holds it.
    ProfileRecord saved(int slot) const {
        ProfileRecord record;
        EXPECT_TRUE(ReadProfileFile(record, file("default" + std::to_string(slot) + ".psf")));
        return record;
    }
    // The commands sent, less the status query (0x20) every run opens with, as the window's
    // start does.
    std::vector<uint8_t> commands() const {
        std::vector<uint8_t> out;
        for (uint8_t command : SentCommands(mouse))
            if (command != kStatusQuery) out.push_back(command);
        return out;
    }
    static constexpr uint8_t kStatusQuery = 0x20;

    TempDir dir;
    ManualClock clock;
    hid::VirtualMouse mouse{clock};
};

}  // namespace vexmo::test
