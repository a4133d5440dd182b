// The submenu of one profile: import, export, rename and delete. A click on row k sends 1164 with
// the owner's tag (2049 + slot) and the choice {row text, operation k - 1}.
#pragma once

#include "base/LanguageTable.h"
#include "ui/CWndPopup.h"

namespace vexmo {

class CProfileRKeyPopup : public ui::CWndPopup {
public:
    static constexpr int kKind = 13;
    static constexpr uint32_t kChoiceMessage = 1164;
    static constexpr int kRows = 4;
    static constexpr int kFirstText = 90;  // to 93: import, export, rename, delete

    explicit CProfileRKeyPopup(const LanguageTable& language);

    // Creates the submenu at the screen rectangle (a bound; the rows size it), reporting to owner.
    bool Open(platform::Window* owner, const Rect& screenBound, int ownerControlId);

protected:
    void BuildItems() override;
    void DrawItems(QPainter& painter, const QRect& client) override { DrawStandardItems(painter); }
    bool OnHover(const QPoint& point) override { return StandardHover(point); }
    bool OnChoose(const QPoint& point) override;

private:
    const LanguageTable& language_;
};

}  // namespace vexmo
