// Button assignment in the whole program: the button menu beside a slot, its submenus opened and
// closed by pointing, choices and dialog results stored, uploaded as one report and saved, the
// left click kept, and the menus' placement and closing rules.
#include "ProgramFixture.h"
#include "buttons/ButtonAssignmentController.h"
#include "buttons/CShortcutDlg.h"
#include "ui/CCheckButton.h"
#include "ui/CComboButton.h"
#include "ui/CStaticText.h"
#include "ui/CWndPopup.h"

namespace vexmo::test {
namespace {

using platform::test::TestWindow;

constexpr int kSlotTops[6] = {81, 111, 140, 169, 198, 227};  // design tops of slots 2013..2018

class Assignment : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        services.advance(1000);
        mouse.clearLog();
    }

    ButtonAssignmentController& assignment() { return window->assignment(); }
    ui::CComboButton* slot(int button) { return window->display().buttonSlot(button - 1); }
    ui::CWndPopup* menu() { return assignment().buttonMenu(); }
    ui::CWndPopup* submenu(ButtonSubmenu which) { return assignment().submenu(which); }

    // Clicks the slot of mouse button 1..6; its menu opens.
    void openMenu(int button) {
        host().clickDesign(163, kSlotTops[button - 1] + 10);
        services.processPosted();
        ASSERT_NE(menu(), nullptr);
    }
    static QPoint itemCentre(int itemId) { return {81, 1 + 22 * (itemId - 1) + 11}; }
    void pointAt(ui::CWndPopup* popup, int itemId) {
        const QPoint p = itemCentre(itemId);
        services.host(*popup).mouseMove(p.x(), p.y());
        services.processPosted();
    }
    void choose(ui::CWndPopup* popup, int itemId) {
        const QPoint p = itemCentre(itemId);
        services.host(*popup).click(p.x(), p.y());
        services.processPosted();
    }
    // The upload (20 ms, then 60 ms per device button) and its progress window.
    void upload() { services.advance(1000); }
    // The modal windows that ran, besides the upload's progress.
    std::vector<std::string> dialogsRun() const {
        std::vector<std::string> names = services.modalsRun();
        std::erase(names, "CProgressBarDlg");
        return names;
    }
    std::string profileFile() { return readBytes(file("default0.psf")); }
    bool fileHas(const std::string& line) {
        return profileFile().find(utf16le(line)) != std::string::npos;
    }
};

TEST_F(Assignment, VolumeUpFromTheMultimediaSubmenuIsOneReportAndIsSaved) {
    openMenu(4);
    EXPECT_TRUE(slot(4)->menuOpen());
    EXPECT_EQ(window->display().highlightedButton(), 4);  // the number over the mouse
    pointAt(menu(), 11);
    ui::CWndPopup* multimedia = submenu(ButtonSubmenu::Multimedia);
    ASSERT_NE(multimedia, nullptr);
    EXPECT_EQ(multimedia->items().size(), 10u);
    choose(multimedia, 7);

    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(submenu(ButtonSubmenu::Multimedia), nullptr);
    EXPECT_EQ(windowsNamed("CComboPopup") + windowsNamed("CMultimediaPopup"), 0u);
    EXPECT_FALSE(slot(4)->menuOpen());
    EXPECT_EQ(slot(4)->caption(), u"Volume up");
    EXPECT_EQ(profile().buttons[3].name, u"Volume up");
    EXPECT_EQ(profile().buttons[3].code, (ButtonCode{0x80, 0xE9, 0x00}));

    upload();
    const auto reports = sets();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bytes[2], 0x04);
    EXPECT_EQ(reports[0].bytes[7], 4);  // profile button 3 is device button 4
    EXPECT_EQ(reports[0].bytes[8], 0x80);
    EXPECT_EQ(reports[0].bytes[9], 0xE9);
    EXPECT_EQ(reports[0].bytes[10], 0x00);
    EXPECT_FALSE(fileHas("Key3Name=Volume up"));
    services.advance(10000);
    EXPECT_TRUE(fileHas("Key3Name=Volume up\n\tKey3Value=80E900"));
}

TEST_F(Assignment, PointingAtItemsOpensClosesAndReopensTheirSubmenu) {
    openMenu(2);
    pointAt(menu(), 6);
    ui::CWndPopup* first = submenu(ButtonSubmenu::DpiAction);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->items().size(), 3u);
    pointAt(menu(), 5);  // an item without a submenu closes it
    EXPECT_EQ(submenu(ButtonSubmenu::DpiAction), nullptr);
    EXPECT_EQ(windowsNamed("CDPIPopup"), 0u);
    pointAt(menu(), 6);
    ui::CWndPopup* second = submenu(ButtonSubmenu::DpiAction);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(windowsNamed("CDPIPopup"), 1u);

    // Into the submenu and back onto item 6: the open submenu stays as it is.
    services.host(*menu()).leave();
    services.host(*second).mouseMove(81, 12);
    pointAt(menu(), 6);
    EXPECT_EQ(submenu(ButtonSubmenu::DpiAction), second);
    EXPECT_EQ(windowsNamed("CDPIPopup"), 1u);

    // Each submenu item opens its own and closes the others.
    const std::pair<int, ButtonSubmenu> openers[] = {{11, ButtonSubmenu::Multimedia},
                                                     {12, ButtonSubmenu::Office},
                                                     {13, ButtonSubmenu::WindowManagement},
                                                     {14, ButtonSubmenu::DpiLock}};
    for (const auto& [item, which] : openers) {
        pointAt(menu(), item);
        EXPECT_NE(submenu(which), nullptr) << item;
        EXPECT_EQ(submenu(ButtonSubmenu::DpiAction), nullptr) << item;
    }
    EXPECT_EQ(windowsNamed("CDPILockPopup"), 1u);
    EXPECT_EQ(windowsNamed("COfficePopup") + windowsNamed("CWindowsManagePopup") +
                  windowsNamed("CMultimediaPopup"),
              0u);
}

TEST_F(Assignment, ClickingAnItemWithASubmenuOrTheMacroItemChangesNothing) {
    const vexmo::ButtonAssignment before = profile().buttons[1];
    openMenu(2);
    choose(menu(), 6);
    EXPECT_NE(menu(), nullptr);  // still open, its submenu beside it
    EXPECT_NE(submenu(ButtonSubmenu::DpiAction), nullptr);
    // The macro selection closed without a choice.
    services.onModal("CMacroSelectDlg", [](TestWindow& d) { d.clickDesign(512, 10); });
    choose(menu(), 9);
    EXPECT_EQ(services.pendingModalActions(), 0u);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(slot(2)->menuOpen());
    upload();
    EXPECT_EQ(profile().buttons[1].name, before.name);
    EXPECT_EQ(profile().buttons[1].code, before.code);
    EXPECT_EQ(slot(2)->caption(), before.name);
    EXPECT_TRUE(sets().empty());
}

TEST_F(Assignment, MenusKeepToTheScreenAsTheirPlacementRuleSays) {
    // The window's top 700 on a screen 1040 high: the menu of the lowest slot moves up.
    window->setGeometry(QRect(100, 700, host().geometry().width(), host().geometry().height()));
    openMenu(6);
    EXPECT_EQ(services.host(*menu()).geometry(), QRect(100 + 243, 700 + 46, 162, 332));
    pointAt(menu(), 6);
    ASSERT_NE(submenu(ButtonSubmenu::DpiAction), nullptr);
    EXPECT_EQ(services.host(*submenu(ButtonSubmenu::DpiAction)).geometry().topLeft(),
              QPoint(100 + 405, 700 + 164));

    // At the top of the screen the menu starts 20 units above the slot's bottom, and each
    // submenu lies its own distance below the slot.
    window->setGeometry(QRect(0, 0, host().geometry().width(), host().geometry().height()));
    openMenu(1);
    EXPECT_EQ(services.host(*menu()).geometry().topLeft(), QPoint(243, 82));
    const std::pair<int, std::pair<ButtonSubmenu, int>> below[] = {
        {6, {ButtonSubmenu::DpiAction, 102}}, {11, {ButtonSubmenu::Multimedia, 213}},
        {12, {ButtonSubmenu::Office, 235}},   {13, {ButtonSubmenu::WindowManagement, 257}},
        {14, {ButtonSubmenu::DpiLock, 296}},
    };
    for (const auto& [item, expected] : below) {
        pointAt(menu(), item);
        ASSERT_NE(submenu(expected.first), nullptr) << item;
        EXPECT_EQ(services.host(*submenu(expected.first)).geometry().topLeft(),
                  QPoint(405, 102 + expected.second))
            << item;
    }
}

TEST(MenuPlacement, TopsFollowTheScreenRuleAtEveryScale) {
    struct Case {
        double scale;
        Rect slot;
        int windowTop;
        int screenBottom;
        int menuTop;
        int dpiActionTop;
    };
    const Case cases[] = {
        {1.0, {82, 227, 244, 248}, 700, 1040, 46, 164},
        {1.0, {82, 81, 244, 102}, 0, 1040, 82, 204},
        {2.0, {164, 454, 488, 496}, 0, 1700, 456, 700},
        // At 2.0 near the bottom: y = 456; 456 + 1300 + 628 > 1700 -> 496 - (628 - (-56)).
        {2.0, {164, 454, 488, 496}, 1300, 1700, -188, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonAssignmentController::MenuTop(c.slot, c.windowTop, c.screenBottom, c.scale),
                  c.menuTop)
            << c.scale << " " << c.windowTop;
        EXPECT_EQ(ButtonAssignmentController::SubmenuTop(ButtonSubmenu::DpiAction, c.slot,
                                                         c.windowTop, c.screenBottom, c.scale),
                  c.dpiActionTop)
            << c.scale << " " << c.windowTop;
    }
}

TEST_F(Assignment, DisablingTheOnlyLeftClickPutsItBackAndWarns) {
    ASSERT_EQ(profile().buttons[0].code, (ButtonCode{0x10, 0x01, 0x00}));
    Text warning;
    std::string warningOwner;
    services.onModal("CAttentionDlg", [&](TestWindow& w) {
        auto* text = dynamic_cast<ui::CStaticText*>(
            static_cast<ui::CDlgBase*>(w.window())->FindControl(2013));
        if (text != nullptr) warning = text->label();
        warningOwner = w.ownerName();
        w.close();
    });
    openMenu(1);
    choose(menu(), 15);
    EXPECT_EQ(slot(1)->caption(), u"Left click");
    EXPECT_EQ(profile().buttons[0].code, (ButtonCode{0x10, 0x01, 0x00}));
    upload();
    EXPECT_EQ(warning, u"Keep at least one button as left click.");
    EXPECT_EQ(warningOwner, "CVexmoDlg");
    EXPECT_TRUE(sets().empty());

    // With the left click on another button, the first may be disabled.
    openMenu(2);
    choose(menu(), 1);
    openMenu(1);
    choose(menu(), 15);
    upload();
    EXPECT_EQ(profile().buttons[0].code, (ButtonCode{0x00, 0x00, 0x00}));
    EXPECT_EQ(slot(1)->caption(), u"Disabled");
    EXPECT_EQ(sentCommands(), (std::vector<uint8_t>{0x04, 0x04}));
    EXPECT_EQ(dialogsRun(), std::vector<std::string>{"CAttentionDlg"});
}

TEST_F(Assignment, AfterAWarningTheSlotsLookFollowsThePointer) {
    services.onModal("CAttentionDlg", [&](TestWindow& w) { w.close(); });
    openMenu(1);  // the pointer on slot 1, which shows its hover look
    EXPECT_EQ(slot(1)->state(), ui::kStateHover);
    choose(menu(), 15);  // the pointer on the menu beside the slot: the only left click goes
    upload();            // the warning runs, over the window
    ASSERT_EQ(dialogsRun(), std::vector<std::string>{"CAttentionDlg"});
    // The pointer is on the menu's last place, off the slot: no stale hover frame.
    EXPECT_EQ(slot(1)->state(), ui::kStateNormal);
    EXPECT_EQ(window->display().highlightedButton(), 0);
}

TEST_F(Assignment, ACutCaptionShowsItsWholeTextAsATip) {
    const QPoint centre = slot(4)->qrect().center();
    EXPECT_EQ(window->toolTipAt(centre), u"");  // "Forward" fits
    const Text longCaption = u"Macro:A macro whose name is far too long for its slot";
    slot(4)->SetCaption(longCaption);
    EXPECT_EQ(window->toolTipAt(centre), longCaption);
    EXPECT_EQ(window->toolTipAt(slot(3)->qrect().center()), u"");  // the tip is the slot's own
}

TEST_F(Assignment, AClickElsewhereOrHidingToTheTrayClosesTheMenus) {
    openMenu(2);
    host().clickDesign(600, 60);  // an empty part of the main window
    services.processPosted();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(windowsNamed("CComboPopup"), 0u);
    EXPECT_FALSE(slot(2)->menuOpen());
    EXPECT_EQ(window->display().highlightedButton(), 0);

    // Moving into a submenu and clicking it keeps both; going to the tray closes both.
    openMenu(3);
    pointAt(menu(), 12);
    ui::CWndPopup* office = submenu(ButtonSubmenu::Office);
    ASSERT_NE(office, nullptr);
    services.host(*menu()).leave();
    services.host(*office).leftDown(81, 199);  // its lower edge, below the items
    services.host(*office).leftUp(81, 199);
    services.processPosted();
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(submenu(ButtonSubmenu::Office), office);
    // Back in the button menu: the submenu's loss of activation closes nothing.
    services.host(*menu()).click(81, 331);
    services.processPosted();
    EXPECT_EQ(submenu(ButtonSubmenu::Office), office);
    host().clickDesign(1092 + 7, 12 + 7);  // the close button hides to the tray
    services.processPosted();
    EXPECT_FALSE(host().visible());
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(submenu(ButtonSubmenu::Office), nullptr);
    EXPECT_EQ(windowsNamed("CComboPopup") + windowsNamed("COfficePopup"), 0u);
    EXPECT_FALSE(slot(3)->menuOpen());
}

TEST_F(Assignment, AShortcutIsCapturedFromARealKeyPress) {
    services.onModal("CShortcutDlg", [&](TestWindow& w) {
        w.clickDesign(87, 77);  // Ctrl
        w.clickDesign(30, 77);  // Shift
        w.pressKey(0x0D);       // Enter is captured as a key, and does not close the dialog
        services.processPosted();
        EXPECT_TRUE(w.visible());
        w.pressKey(0x41);  // A
        services.processPosted();
        w.clickDesign(294, 120);  // OK
    });
    openMenu(3);
    choose(menu(), 10);
    EXPECT_EQ(menu(), nullptr);
    upload();
    EXPECT_EQ(dialogsRun(), std::vector<std::string>{"CShortcutDlg"});
    EXPECT_EQ(slot(3)->caption(), u"Ctrl+Shift+A");
    EXPECT_EQ(profile().buttons[2].code, (ButtonCode{0x70, 0x03, 0x04}));
    const auto reports = sets();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bytes[7], 2);
    EXPECT_EQ(reports[0].bytes[8], 0x70);
    EXPECT_EQ(reports[0].bytes[9], 0x03);
    EXPECT_EQ(reports[0].bytes[10], 0x04);
    EXPECT_TRUE(ui::OpenDialogs().size() == 0);

    // Cancelled, the dialog leaves the slot as it was.
    services.onModal("CShortcutDlg", [&](TestWindow& w) {
        w.pressKey(0x42);
        services.processPosted();
        w.clickDesign(384, 120);  // Cancel
    });
    openMenu(3);
    choose(menu(), 10);
    upload();
    EXPECT_EQ(slot(3)->caption(), u"Ctrl+Shift+A");
    EXPECT_EQ(profile().buttons[2].code, (ButtonCode{0x70, 0x03, 0x04}));
    EXPECT_EQ(sets().size(), 1u);
}

TEST_F(Assignment, TheFireKeyDialogsDefaultsMakeAFireKey) {
    services.onModal("CFireKeyDlg", [&](TestWindow& w) { w.clickDesign(384, 120); });
    openMenu(5);
    choose(menu(), 7);
    upload();
    EXPECT_EQ(dialogsRun(), std::vector<std::string>{"CFireKeyDlg"});
    EXPECT_EQ(slot(5)->caption(), u"Fire key");
    EXPECT_EQ(profile().buttons[4].code, (ButtonCode{0x30, 0x32, 0x00}));
    ASSERT_EQ(sets().size(), 1u);
    EXPECT_EQ(sets()[0].bytes[7], 3);  // profile button 4 is device button 3
    EXPECT_EQ(sets()[0].bytes[8], 0x30);
    EXPECT_EQ(sets()[0].bytes[9], 0x32);

    // An interval of 300 becomes 255 within a tenth of a second, with the program's warning.
    Text warning;
    std::string warningOwner;
    services.onModal("CFireKeyDlg", [&](TestWindow& w) {
        w.editField(2017)->setFocus();
        w.editField(2017)->selectAll();
        w.typeText(u"\b300");
        services.advance(100);
        EXPECT_EQ(w.editField(2017)->text(), u"255");
        w.clickDesign(384, 120);
    });
    services.onModal("CAttentionDlg", [&](TestWindow& w) {
        auto* text = dynamic_cast<ui::CStaticText*>(
            static_cast<ui::CDlgBase*>(w.window())->FindControl(2013));
        if (text != nullptr) warning = text->label();
        warningOwner = w.ownerName();
        w.close();
    });
    openMenu(5);
    choose(menu(), 7);
    upload();
    EXPECT_EQ(warning, u"Enter an interval from 5 to 255.");
    EXPECT_EQ(warningOwner, "CFireKeyDlg");  // over the dialog, which stays open
    EXPECT_EQ(profile().buttons[4].code, (ButtonCode{0x30, 0xFF, 0x00}));
    ASSERT_EQ(sets().size(), 2u);
    EXPECT_EQ(sets()[1].bytes[9], 0xFF);
}

}  // namespace
}  // namespace vexmo::test
