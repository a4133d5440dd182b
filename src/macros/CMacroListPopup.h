// The context menu of the macro library tree: new macro, new folder, export and import, rename
// and delete, offered by what was right-clicked (nothing, a macro or a folder). A choice reports
// its command (0..7) as the first code byte of message 1169.
#pragma once

#include "base/LanguageTable.h"
#include "ui/CWndPopup.h"

namespace vexmo {

class CMacroListPopup : public ui::CWndPopup {
public:
    static constexpr int kKind = 15;
    static constexpr uint32_t kChosenMessage = 1169;
    enum Clicked { kNothing = 0, kMacro = 1, kFolder = 2 };
    enum Command {
        kNewMacro = 0,
        kNewFolder = 1,
        kExportOne = 2,
        kImportOne = 3,
        kRename = 4,
        kDelete = 5,
        kImportAll = 6,
        kExportAll = 7,
    };

    CMacroListPopup(const LanguageTable& language, Clicked clicked);

    // The command of each item, in order.
    const std::vector<int>& commands() const { return commands_; }

protected:
    void BuildItems() override;
    void DrawItems(QPainter& painter, const QRect&) override { DrawStandardItems(painter); }
    bool OnHover(const QPoint& point) override { return StandardHover(point); }
    bool OnChoose(const QPoint& point) override;

private:
    const LanguageTable& language_;
    Clicked clicked_;
    std::vector<int> commands_;
};

}  // namespace vexmo
