#include "app/FileNotices.h"

#include <cstdio>

#include "app/CAttentionDlg.h"
#include "settings/ConfigModel.h"

namespace vexmo {

namespace {
constexpr int kTextCaption = 150;
}  // namespace

FileNotices::FileNotices(const LanguageTable& language) : language_(language) {}

FileNotices::~FileNotices() = default;

void FileNotices::ReportLoad(const ConfigModel& model) {
    const FileProblems& found = model.problems;
    for (const std::string& line : DescribeFileProblems(found, model.configFolder()))
        std::fprintf(stderr, "vexmo: %s\n", line.c_str());
    // One message, for the weightiest kind.
    if (!found.setAside.empty()) {
        Show(kTextSetAside);
    } else if (!found.unreadable.empty()) {
        Show(kTextUnreadable);
    } else if (!found.unwritten.empty()) {
        failing_ = true;
        Show(kTextSaveFailed);
    } else if (!found.rejectedPaths.empty()) {
        Show(kTextPathReplaced);
    }
}

void FileNotices::SaveDone(bool ok, const std::string& folder) {
    if (ok) {
        failing_ = false;
        return;
    }
    if (failing_) return;
    failing_ = true;
    std::fprintf(stderr, "vexmo: the settings could not be saved in %s; trying again later\n",
                 folder.c_str());
    Show(kTextSaveFailed);
}

void FileNotices::SaveFailedAtExit(const std::vector<std::string>& files) {
    std::fprintf(stderr, "vexmo: %s could not be saved; the last changes are lost\n",
                 JoinPaths(files).c_str());
}

void FileNotices::Close() {
    message_.reset();
}

void FileNotices::Show(int text) {
    message_ = std::make_unique<CAttentionDlg>(language_, language_.text(kTextCaption),
                                               language_.text(text), nullptr);
    message_->ShowModeless();
}

}  // namespace vexmo
