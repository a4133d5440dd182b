/*
 * Drives the whole program through ProgramFixture's simulated services and mouse. Each test starts
 * the main dialog, then advances the fake clock, clicks or hovers at design coordinates, plugs or
 * unplugs products or answers tray menus, and checks windows, files, tray state and the display
 * model. Time passes only through services.advance, so timers such as the warning after start, the
 * display's lifetime and the delayed save can be checked to the millisecond. Tests that end the
 * program themselves drive the modal loop through onModal callbacks and reset window afterwards.
 */
#include "ProgramFixture.h"
#include "app/Documentation.h"
#include "performance/DpiStepTable.h"
#include "ui/CControlBase.h"
#include "ui/CDPIRadioButton.h"
#include "ui/CLinkButton.h"

namespace vexmo::test {
namespace {

using platform::test::TestWindow;

TEST_F(ProgramFixture, FirstStartCreatesTheDataFolderAndItsFiles) {
    start();
    for (const char* name :
         {"config.ini", "default0.psf", "default1.psf", "default2.psf", "default3.psf",
          "default4.psf", "Lan.txt", "Lan_EN.txt", "LanSetting.ini"}) {
        // A first start in an empty data folder must produce every listed file; streaming the name
        // into the failure shows which one is missing.
        EXPECT_TRUE(std::filesystem::is_regular_file(file(name))) << name;
    }
    // Entry 0 of the language table reads English, so the window came up in the en_US language.
    EXPECT_EQ(window->model().language.text(0), u"English");
    EXPECT_TRUE(host().visible());
    EXPECT_TRUE(services.testTray().shown());
    // The first-start placement of the window is fixed; any change to the default size or position
    // fails here.
    EXPECT_EQ(host().geometry(), QRect(396, 150, 1127, 740));
}

TEST_F(ProgramFixture, MissingMouseWarningAppearsOnceAboutTwoSecondsAfterStart) {
    // Both products are unplugged before start, so the first search finds no mouse at all.
    mouse.unplug(0x5B2E);
    mouse.unplug(0x5B2F);
    start();
    // At 1990 ms there is no warning yet, and the next 20 ms reach 2010 ms, so the dialog must
    // appear between the two.
    services.advance(1990);
    EXPECT_EQ(windowsNamed("CAttentionDlg"), 0u);
    services.advance(20);
    ASSERT_EQ(windowsNamed("CAttentionDlg"), 1u);
    TestWindow* warning = services.findByName("CAttentionDlg");
    EXPECT_TRUE(warning->topMost());
    // A further minute with still no mouse leaves the count at one, so the warning is raised once
    // and not repeatedly.
    services.advance(60000);
    EXPECT_EQ(windowsNamed("CAttentionDlg"), 1u);
}

TEST_F(ProgramFixture, NoWarningWithAMouse) {
    start();
    // With the simulated mouse present, five seconds, well past the warning's time, bring no
    // dialog.
    services.advance(5000);
    EXPECT_EQ(windowsNamed("CAttentionDlg"), 0u);
}

TEST_F(ProgramFixture, TitleButtonsHideToTheTrayAndTheTrayShowsAgain) {
    start();
    // The close button in the title bar hides the window to the tray; the dialog object still
    // exists and the tray icon stays.
    host().clickDesign(1099, 19);  // close
    EXPECT_FALSE(host().visible());
    EXPECT_TRUE(window->exists());
    EXPECT_TRUE(services.testTray().shown());
    services.testTray().sendEvent(platform::Tray::kDoubleClick);
    // The tray double-click is posted, so processPosted must run before visibility is checked.
    services.processPosted();
    EXPECT_TRUE(host().visible());
    host().clickDesign(1079, 19);  // minimise
    EXPECT_FALSE(host().visible());
    // answerMenu is queued before the right-click so that the popup returns the show entry as if
    // the user chose it.
    services.testTray().answerMenu(static_cast<int>(msg::kShowWindow));
    services.testTray().sendEvent(platform::Tray::kRightButtonUp);
    services.processPosted();
    EXPECT_TRUE(host().visible());
}

TEST_F(ProgramFixture, WithoutATrayMinimiseIconifiesAndOnlyCloseEnds) {
    services.testTray().setAvailable(false);
    start();
    // Without a tray there is nowhere to hide, so minimise iconifies the host instead.
    host().clickDesign(1079, 19);  // minimise
    EXPECT_TRUE(window->exists());
    EXPECT_TRUE(host().isMinimized());
    EXPECT_FALSE(host().modalRunning());
    window->showNormal();
    EXPECT_FALSE(host().isMinimized());
    // The close click is queued for when the modal loop starts; runModal then returns 1 once close
    // has ended the loop.
    services.onModal("CVexmoDlg", [&](TestWindow& main) { main.clickDesign(1099, 19); });  // close
    EXPECT_EQ(host().runModal(), 1);
}

TEST_F(ProgramFixture, TrayMenuShowsItsOwnEntries) {
    start();
    services.testTray().sendEvent(platform::Tray::kRightButtonUp);
    services.processPosted();
    const auto& menu = services.testTray().lastMenu();
    // Four entries: show, the start-with-the-mouse toggle, an entry with id 0 between the toggle
    // and exit, and exit.
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].id, static_cast<int>(msg::kShowWindow));
    EXPECT_EQ(menu[0].text, u"Show Vexmo");
    // The show text is language entry 430 and the exit text entry 2, so the menu follows the
    // chosen language.
    EXPECT_EQ(menu[0].text, window->model().language.text(430));
    EXPECT_EQ(menu[1].id, static_cast<int>(msg::kStartWithMouse));  // StartWithMouseTest
    EXPECT_EQ(menu[2].id, 0);
    EXPECT_EQ(menu[3].id, static_cast<int>(msg::kExit));
    EXPECT_EQ(menu[3].text, window->model().language.text(2));
}

TEST_F(ProgramFixture, TrayExitWritesPendingFiles) {
    start();
    // A click on the 500 Hz polling option changes the profile and uploads it, which leaves a save
    // pending.
    host().clickDesign(846 + 131 + 36, 67 + 196 + 25 + 92 + 36);  // 500 Hz
    services.advance(2000);  // uploaded; the save is due ten seconds after the upload
    EXPECT_TRUE(window->savePending());
    // The profile files are UTF-16LE, so the search text is encoded the same way; the value is
    // still absent because the save is not yet due.
    EXPECT_EQ(readBytes(file("default0.psf")).find(utf16le("PollingRateValue=020000")),
              std::string::npos);
    // Exit is chosen from the tray inside the modal loop, the same path a user takes.
    services.onModal("CVexmoDlg", [&](TestWindow&) {
        services.testTray().answerMenu(static_cast<int>(msg::kExit));
        services.testTray().sendEvent(platform::Tray::kRightButtonUp);
    });
    EXPECT_EQ(host().runModal(), 1);
    // destroy and then Shutdown run before the file is read; by then the tray icon has been
    // removed.
    window->destroy();
    window->Shutdown();
    EXPECT_FALSE(services.testTray().shown());
    // The value is now written, so ending the program flushed a save that was still about ten
    // seconds away.
    EXPECT_NE(readBytes(file("default0.psf")).find(utf16le("PollingRateValue=020000")),
              std::string::npos);
    window.reset();
}

TEST_F(ProgramFixture, DpiButtonOnTheMouseUpdatesProfileShowsDisplayAndSavesLater) {
    start();
    services.advance(1000);  // the upload after the first search has run
    mouse.clearLog();
    // Waits until the program has seen the press toward level 3; the profile records it as level
    // 2, one less than the pressed level.
    pressDpiButtonUntilSeen(3);
    // The press time anchors the ten-second save deadline checked below.
    const int64_t pressed = services.nowMs();
    EXPECT_EQ(readBytes(file("default0.psf")).find(utf16le("CurrentDPILevelValue=02")),
              std::string::npos);
    EXPECT_EQ(profile().currentDpiLevel, 2);
    EXPECT_EQ(window->display().workingDpiPosition(), 2);
    ASSERT_EQ(windowsNamed("COSDDialog"), 1u);
    // The display is still there at 1499 ms and gone after 1801 ms, so its lifetime ends in
    // between.
    services.advance(1499);
    EXPECT_EQ(windowsNamed("COSDDialog"), 1u);
    services.advance(302);
    EXPECT_EQ(windowsNamed("COSDDialog"), 0u);
    // Nothing goes back to the mouse, and the files learn the change within ten seconds (with
    // the save the start's upload made due).
    EXPECT_TRUE(sets().empty());
    // Advances to exactly ten seconds after the press, whatever the waiting above took; for
    // example, pressed at 1300 with now at 3100, it advances 8200.
    services.advance(pressed + 10000 - services.nowMs());
    EXPECT_NE(readBytes(file("default0.psf")).find(utf16le("CurrentDPILevelValue=02")),
              std::string::npos);
    EXPECT_TRUE(sets().empty());
}

TEST_F(ProgramFixture, ThreePressesHalfASecondApartKeepOneDisplay) {
    start();
    pressDpiButtonUntilSeen(2);
    // Each further press comes 500 ms after the previous one, inside the display's lifetime, so
    // the one display is reused.
    for (int level : {3, 4}) {
        services.advance(500);
        EXPECT_EQ(windowsNamed("COSDDialog"), 1u);
        mouse.pressDpiButton(level);
        ASSERT_TRUE(waitUntil([&] { return profile().currentDpiLevel == level - 1; }));
        EXPECT_EQ(windowsNamed("COSDDialog"), 1u);
    }
    size_t displays = 0;
    // Counts every window with the name directly, independent of windowsNamed, so a second display
    // cannot slip through.
    for (auto* w : services.windows())
        displays += w->name() == "COSDDialog";
    EXPECT_EQ(displays, 1u);
    // The display lasts from the last press, long after the first press's display would have gone.
    services.advance(1499);
    EXPECT_EQ(windowsNamed("COSDDialog"), 1u);
    services.advance(302);
    EXPECT_EQ(windowsNamed("COSDDialog"), 0u);
}

TEST_F(ProgramFixture, UnpluggingOneOfTwoProductsKeepsTheProgram) {
    start();
    // Removing one of the two products keeps the link, now on the other product, whose id the send
    // handle reports.
    mouse.unplug(0x5B2E);
    services.processPosted();
    EXPECT_TRUE(host().visible());
    EXPECT_TRUE(window->session().link().connected());
    EXPECT_EQ(window->session().link().sendHandle()->info().product, 0x5B2F);
}

TEST_F(ProgramFixture, UnpluggingTheLastProductClosesDialogsAndEndsTheProgram) {
    makeWindow();
    bool paletteOpened = false;
    // The click at this design point opens the colour palette, a dialog nested in the main loop.
    services.onModal("CVexmoDlg", [&](TestWindow& w) { w.clickDesign(874 + 13, 240 + 6); });
    services.onModal("CColorPaletteDlg", [&](TestWindow&) {
        paletteOpened = true;
        // Only the palette is open when both products are unplugged from inside it.
        EXPECT_EQ(ui::OpenDialogs().size(), 1u);
        mouse.unplug(0x5B2E);
        mouse.unplug(0x5B2F);
    });
    // Run returns 0 when the last product goes.
    EXPECT_EQ(window->Run(), 0);
    EXPECT_TRUE(paletteOpened);
    // The palette is closed too and the tray icon removed once the last product is gone.
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    EXPECT_FALSE(services.testTray().shown());
    window.reset();
}

TEST_F(ProgramFixture, OpeningSystemSectionWithDpiAndPollingOpenLeavesDpiAndSystem) {
    start();
    // Reads a control's layout top so the movement of sections can be checked in pixels.
    auto top = [&](int controlId) { return window->FindControl(controlId)->rect().top; };
    EXPECT_EQ(top(id::kHeaderSystem), 473);  // 97 + 196 + 180, the sensor option hidden
    EXPECT_FALSE(window->FindControl(id::kHeaderSensor)->shown());
    // Clicking the system header opens system, keeps DPI open and closes polling, so the header
    // moves up by the 180 of the closed polling section.
    host().clickDesign(846 + 100, 473 + 12);
    const auto& sections = window->display().sections();
    EXPECT_TRUE(sections.isOpen(SectionLayout::kDpi));
    EXPECT_FALSE(sections.isOpen(SectionLayout::kPolling));
    EXPECT_TRUE(sections.isOpen(SectionLayout::kSystem));
    EXPECT_EQ(top(id::kHeaderSystem), 97 + 196);
    EXPECT_FALSE(window->FindControl(id::kFirstPollingRadio)->visible());
    EXPECT_TRUE(window->FindControl(id::kMouseSettings)->visible());
    // Mouse settings sits 25 + 30 below the system header's top; a layout change inside the system
    // section fails here.
    EXPECT_EQ(window->FindControl(id::kMouseSettings)->rect().top, 97 + 196 + 25 + 30);
}

TEST_F(ProgramFixture, MouseSettingsAndLinkOpenTheDesktop) {
    start();
    host().clickDesign(846 + 100, 473 + 12);
    // The first click opens the system section; the second hits the mouse-settings control, which
    // opens the desktop's mouse settings once.
    host().clickDesign(846 + 100, 293 + 25 + 50);
    EXPECT_EQ(services.mouseSettingsOpened(), 1);
    // The guide link's position in the design layout.
    host().clickDesign(563, 669);
    ASSERT_EQ(services.openedUrls().size(), 1u);
    // The user guide beside the program in the build folder, in the window's language.
    EXPECT_EQ(services.openedUrls()[0],
              FileUrl(std::filesystem::canonical(VEXMO_BINARY_DIR "/guide/en.html").string()));
    EXPECT_TRUE(window->FindControl(ui::CLinkButton::kId)->shown());
}

TEST_F(ProgramFixture, WithoutAGuideTheLinkIsHiddenAndOpensNothing) {
    TempDir program;  // a program folder without a guide (and without skins)
    // Points the program folder at the empty temporary folder before start, so no guide file can
    // be found.
    ui::Env().appDirectory = program.dir();
    start();
    EXPECT_FALSE(window->FindControl(ui::CLinkButton::kId)->shown());
    // A click where the link would be opens nothing.
    host().clickDesign(563, 669);
    EXPECT_TRUE(services.openedUrls().empty());
}

TEST_F(ProgramFixture, HoveringAButtonSlotHighlightsItsNumber) {
    start();
    // A point in button slot 2's row highlights that button; moving to an empty area clears the
    // highlight to 0.
    host().moveDesign(150, 112 + 5);
    EXPECT_EQ(window->display().highlightedButton(), 2);
    host().moveDesign(700, 30);
    EXPECT_EQ(window->display().highlightedButton(), 0);
}

TEST_F(ProgramFixture, TheHighlightedButtonLightsUpOnTheMousePicture) {
    start();
    const QPoint onButton2(457 + 150, 171 + 60);  // inside button 2 of the mouse picture
    const QRgb plain = host().pixel(onButton2.x(), onButton2.y());
    host().moveDesign(150, 112 + 5);
    const QRgb lit = host().pixel(onButton2.x(), onButton2.y());
    // The lit pixel must be clearly redder than before and redder than its own green, each by more
    // than 40.
    EXPECT_GT(qRed(lit), qRed(plain) + 40);
    EXPECT_GT(qRed(lit), qGreen(lit) + 40);
    host().moveDesign(700, 30);
    // Leaving the slot restores the exact original pixel.
    EXPECT_EQ(host().pixel(onButton2.x(), onButton2.y()), plain);
}

TEST_F(ProgramFixture, ANewSensorShowsItsDpiLevelsAtOnce) {
    start();
    services.advance(1000);  // first status query
    pressDpiButtonUntilSeen(4);
    // Collects each DPI label's shown value and text colour, to compare before and after the
    // sensor change.
    const auto labels = [&] {
        std::vector<std::pair<int, Colour>> shown;
        for (int k = 0; k < MainDisplay::kDpiLevels; ++k) {
            const auto* label = window->display().dpiLabel(k);
            shown.emplace_back(label->valueSteps(), label->textColour());
        }
        return shown;
    };
    const auto before = labels();
    const uint16_t oldSensor = window->model().sensorId;
    // Picks a sensor code other than the current one, whichever that is, so the sensor id has to
    // change.
    mouse.setSensorCode(oldSensor == 0x3360 ? 0x25 : 0x60);
    // Status is queried periodically; 21 s ensure the next query has run.
    services.advance(21000);  // the next status query sees it
    ASSERT_NE(window->model().sensorId, oldSensor);
    // Without a further refresh, the labels show the new defaults and the new active level.
    const ProfileRecord& p = profile();
    // Maps the current position to a label index using the profile's on/off flags.
    const int active = DpiStepTable::LevelOfPosition(p.dpiOffOnFlag, p.currentDpiLevel);
    const auto after = labels();
    for (int k = 0; k < MainDisplay::kDpiLevels; ++k) {
        EXPECT_EQ(after[k].first,
                  static_cast<int>(window->model().dpiSteps.stepValue(p.xySetting[k])))
            << k;
        // The active label alone has the one colour, every other label the other.
        EXPECT_EQ(after[k].second, k == active ? 0x0000FFu : 0xB4B4B4u) << k;
    }
    EXPECT_EQ(window->display().workingDpiPosition(), p.currentDpiLevel);
    EXPECT_NE(after, before);
}

TEST_F(ProgramFixture, BatteryFollowsTheStatusQuery) {
    // With a second argument of 2 the status reports 100 whatever percentage is given; 1 later
    // hides the percentage text.
    mouse.setBattery(37, 2);
    start();
    services.advance(1000);
    auto* text = dynamic_cast<ui::CControlBase*>(window->FindControl(id::kBatteryText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(window->session().status().battery, 100);
    mouse.setBattery(55, 1);
    services.advance(21000);
    EXPECT_EQ(window->session().status().battery, 55);
    EXPECT_FALSE(text->shown());  // charging hides the percentage
}

}  // namespace
}  // namespace vexmo::test
