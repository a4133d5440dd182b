// Hostile profile files handed to `vexmoctl profile import`: each is refused with one line that
// names it and exit status 1, and no file of the data folder changes.
#include "CtlFixture.h"
#include "common/HostileFiles.h"

#include <algorithm>

namespace vexmo::test {
namespace {

class HostileImportCtl : public CtlFixture {};

TEST_F(HostileImportCtl, EveryHostileFileIsRefusedAndNothingChanges) {
    TempDir hostile;
    ASSERT_EQ(run({"profile", "export", "1", hostile.file("exported.psf")}).code, kCtlDone);
    const std::string text = TextOfMarkedFile(readBytes(hostile.file("exported.psf")));
    const auto before = files();
    int n = 0;
    for (const HostileFile& file : CommonHostileFiles(text)) {
        if (file.name == "last line feed missing") continue;  // whole: taken
        SCOPED_TRACE(file.name);
        const std::string path = hostile.file("hostile" + std::to_string(n++) + ".psf");
        MakeHostileFile(file, path);
        const CtlResult result = run({"profile", "import", "2", path});
        EXPECT_EQ(result.code, kCtlRefused);
        EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(files(), before);
    }
}

}  // namespace
}  // namespace vexmo::test
