/*
 * Tells the user about file problems found at load time and about failed saves, both as terminal
 * lines and as one modeless attention dialog. ReportLoad prints every problem, but shows a single
 * message chosen by a fixed priority. SaveDone and failing_ make sure a run of failed saves is
 * announced once, until a successful save resets it. Each Show replaces any dialog already held,
 * and Close drops it.
 */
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

void FileNotices::ReportLoad(const ConfigModel& model, const MacroLibraryStore::Loaded& library) {
    const FileProblems& found = model.problems;
    for (const std::string& line : DescribeFileProblems(found, model.configFolder()))
        std::fprintf(stderr, "vexmo: %s\n", line.c_str());
    // The library counts as held when it could not be read at all, or was damaged without a copy
    // being kept.
    const bool libraryHeld = library.state == FileState::Unreadable ||
                             (library.state == FileState::Damaged && library.keptAs.empty());
    if (library.state == FileState::Damaged && !library.keptAs.empty()) {
        std::fprintf(stderr,
                     "vexmo: the macro library was damaged: %d items were read from it, %d could "
                     "not be; the file is kept as %s\n",
                     library.items, library.lost, library.keptAs.c_str());
    } else if (libraryHeld) {
        std::fprintf(stderr,
                     "vexmo: the macro library cannot be read whole%s; it is left as it is and "
                     "macro changes are not saved in this run\n",
                     library.state == FileState::Unreadable ? " (check its permissions)" : "");
    }
    // Only one dialog is shown. Set-aside files or a kept library copy come first, then a held
    // library, unreadable files, unwritten files and finally rejected paths.
    if (!found.setAside.empty() || !library.keptAs.empty()) {
        Show(kTextSetAside);
    } else if (libraryHeld) {
        Show(kTextLibraryHeld);
    } else if (!found.unreadable.empty()) {
        Show(kTextUnreadable);
    } else if (!found.unwritten.empty()) {
        // Marking the run as failing here keeps the next failed save from showing the same message
        // again.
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
    // A repeated failure stays silent; only a success clears failing_, so the failure after it is
    // told again.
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

// Any dialog already shown is destroyed when the new one replaces it in message_.
void FileNotices::Show(int text) {
    message_ = std::make_unique<CAttentionDlg>(language_, language_.text(kTextCaption),
                                               language_.text(text), nullptr);
    message_->ShowModeless();
}

}  // namespace vexmo
