// The five submenus of the button menu (DPI action, multimedia, office, window management, DPI
// lock): the standard menu whose chosen item becomes the button's function.
#pragma once

#include "buttons/ButtonCatalogue.h"
#include "ui/CWndPopup.h"

namespace vexmo {

class CSubmenuPopup : public ui::CWndPopup {
public:
    CSubmenuPopup(ButtonSubmenu submenu, const LanguageTable& language);

    ButtonSubmenu submenu() const { return submenu_; }

    // The popup kind, the message of a choice and the message sent when the pointer comes onto
    // the button-menu item that opens it.
    static int Kind(ButtonSubmenu submenu);
    static uint32_t ChoiceMessage(ButtonSubmenu submenu);
    static uint32_t OpenMessage(ButtonSubmenu submenu);
    // Design offsets of its top: below the slot (N), and from a button menu moved up (O).
    static int BelowSlot(ButtonSubmenu submenu);
    static int BelowMovedMenu(ButtonSubmenu submenu);

protected:
    void BuildItems() override;
    void DrawItems(QPainter& painter, const QRect&) override { DrawStandardItems(painter); }
    bool OnHover(const QPoint& point) override { return StandardHover(point); }
    bool OnChoose(const QPoint& point) override;

private:
    ButtonSubmenu submenu_;
    const LanguageTable& language_;
};

}  // namespace vexmo
