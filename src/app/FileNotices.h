// Tells the user about the files: what the start found damaged, unreadable, unwritable or
// naming no profile file of the slot's own, the macro library among them (on the terminal, and
// once in an attention message), and saves that failed (once per run of failures, with the
// terminal told at exit).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/LanguageTable.h"
#include "macros/MacroLibraryStore.h"

namespace vexmo {

class CAttentionDlg;
struct ConfigModel;

class FileNotices {
public:
    static constexpr int kTextSetAside = 400;
    static constexpr int kTextUnreadable = 401;
    static constexpr int kTextSaveFailed = 402;
    static constexpr int kTextPathReplaced = 403;
    static constexpr int kTextLibraryHeld = MacroLibraryStore::kTextHeld;

    explicit FileNotices(const LanguageTable& language);
    ~FileNotices();

    // After loading: every problem of the settings, the profiles and the macro library on the
    // terminal, and one message when there is any.
    void ReportLoad(const ConfigModel& model, const MacroLibraryStore::Loaded& library = {});
    // After a save: the first failure after a success brings a message.
    void SaveDone(bool ok, const std::string& folder);
    // At exit: a save that failed is told on the terminal.
    static void SaveFailedAtExit(const std::vector<std::string>& files);

    // The message shown, if any (for tests).
    const CAttentionDlg* message() const { return message_.get(); }
    void Close();

private:
    void Show(int text);

    const LanguageTable& language_;
    std::unique_ptr<CAttentionDlg> message_;
    bool failing_ = false;
};

}  // namespace vexmo
