// The button menu: the fifteen functions a mouse button can take. Pointing at an item tells the
// main window at once (to open or close a submenu); releasing on an item assigns its function or
// asks for one of the assignment dialogs.
#pragma once

#include "ui/CWndPopup.h"

namespace vexmo {

class LanguageTable;

class CComboPopup : public ui::CWndPopup {
public:
    static constexpr int kKind = 0;

    explicit CComboPopup(const LanguageTable& language);

    // The message sent when the pointer comes onto an item: the submenu it opens, or 1033.
    static uint32_t HoverMessage(int itemId);

protected:
    void BuildItems() override;
    void DrawItems(QPainter& painter, const QRect&) override { DrawStandardItems(painter); }
    bool OnHover(const QPoint& point) override;
    bool OnPress(const QPoint& point) override;
    bool OnChoose(const QPoint& point) override;

private:
    const LanguageTable& language_;
};

// The four item images every assignment menu draws with.
void LoadMenuItemImages(ui::CWndPopup& popup);

}  // namespace vexmo
