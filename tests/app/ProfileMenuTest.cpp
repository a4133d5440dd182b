// The profile menu on the whole program: listing, switching (reports and the deferred save),
// add, rename, delete, export and import through the menus, the name dialogs and the scripted
// file dialogs, and the closing rules of the two popups.
#include <filesystem>

#include "ProgramFixture.h"
#include "app/CAttentionDlg.h"
#include "app/FileNotices.h"
#include "settings/CComboProfilePopup.h"
#include "settings/CProfileNameDlg.h"
#include "settings/CProfileRKeyPopup.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileList.h"
#include "settings/ProfileMenuController.h"
#include "ui/CStaticText.h"

namespace vexmo::test {
namespace {

using platform::test::TestWindow;
using Controller = ProfileMenuController;

// Key codes handed to pressKey: Return answers a dialog with OK and Escape refuses it. A name
// dialog ignores Escape, as the cancel test shows.
constexpr int kVkReturn = 0x0D;
constexpr int kVkEscape = 0x1B;
// Design coordinates are written as sums. moveDesign and clickDesign use them so the pointer is
// already on the spot when the click lands.
constexpr QPoint kMenuButton{36 + 34, 700 + 10};
constexpr QPoint kNameOk{260 + 34, 110 + 10};
constexpr QPoint kNameCancel{350 + 34, 110 + 10};
// This is the id of the name edit field in both CAddProfileDlg and CEditProfileDlg. answerName and
// the rename test reach the field through it.
constexpr int kNameEdit = 2017;

// Submenu rows are 1-based and start at Import. operate turns a row into the middle of a 22-pixel
// row: for kDeleteRow (4), 1 + 22 * 3 + 11 = 78.
enum SubmenuRow { kImportRow = 1, kExportRow, kRenameRow, kDeleteRow };

// Holds what one attention dialog showed, as recorded by expectAttention or answerQuestion. The
// tests compare owner with names such as "CVexmoDlg" or "CEditProfileDlg".
struct Attention {
    Text caption;
    Text message;
    std::string owner;  // the window it was shown over
};

class ProfileMenu : public ProgramFixture {
protected:
    // After the start, one virtual second passes. The mouse log is then cleared, so sets() and
    // sentCommands() in a test only see reports caused by that test.
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        services.advance(1000);
        mouse.clearLog();
    }

    // The popup slot is empty, or holds another type, while the menu is closed. In both cases this
    // returns null, which is how the tests check for "closed".
    CComboProfilePopup* menu() const {
        return dynamic_cast<CComboProfilePopup*>(window->Popup(Controller::kMenuSlot));
    }
    CProfileRKeyPopup* submenu() const {
        return dynamic_cast<CProfileRKeyPopup*>(window->Popup(Controller::kSubmenuSlot));
    }
    // The pointer is moved onto the button before it clicks. Posted messages are then handled, so
    // the popup exists by the time menu() looks it up.
    CComboProfilePopup* openMenu() {
        host().moveDesign(kMenuButton.x(), kMenuButton.y());
        host().clickDesign(kMenuButton.x(), kMenuButton.y());
        services.processPosted();
        return menu();
    }
    // Menu rows are 25 pixels high and start 1 pixel down. Adding 12 gives the middle of a row, so
    // row 3 gives 1 + 50 + 12 = 63. The seven rows plus a pixel at each end give the 177-pixel
    // height expected in the first test.
    static int rowY(int row) { return 1 + 25 * (row - 1) + 12; }
    // An ASSERT in a void helper only returns from the helper. The calling test goes on, so later
    // checks can fail as well.
    void clickRow(int row) {
        ASSERT_NE(menu(), nullptr);
        services.host(*menu()).click(100, rowY(row));
        services.processPosted();
    }
    void rightClickRow(int row) {
        ASSERT_NE(menu(), nullptr);
        services.host(*menu()).rightClick(100, rowY(row));
        services.processPosted();
    }
    // Opens the menu, the submenu of a row and chooses an operation; then lets the action
    // timer run it.
    void operate(int row, SubmenuRow operation) {
        openMenu();
        rightClickRow(row);
        ASSERT_NE(submenu(), nullptr);
        services.host(*submenu()).click(80, 1 + 22 * (operation - 1) + 11);
        services.processPosted();
        services.advance(100);
    }
    // The name dialog opens during the advance. answerName must come first, or the dialog gets no
    // answer.
    void add() {
        openMenu();
        clickRow(CComboProfilePopup::kAddRow);
        services.advance(100);
    }
    // Answers the next attention dialog with OK and keeps what it said.
    void expectAttention(std::vector<Attention>& shown) {
        services.onModal("CAttentionDlg", [&shown](TestWindow& w) {
            auto* dialog = dynamic_cast<CAttentionDlg*>(w.window());
            ASSERT_NE(dialog, nullptr);
            auto label = [dialog](int id) {
                return static_cast<ui::CStaticText*>(dialog->FindControl(id))->label();
            };
            shown.push_back({label(CAttentionDlg::kCaptionId), label(CAttentionDlg::kMessageId),
                             w.ownerName()});
            w.pressKey(kVkReturn);
        });
    }
    // Answers the next question (an attention dialog) with OK (Enter) or Escape.
    void answerQuestion(bool yes, std::vector<Attention>* shown = nullptr) {
        services.onModal("CAttentionDlg", [yes, shown](TestWindow& w) {
            if (shown != nullptr) {
                auto* dialog = dynamic_cast<CAttentionDlg*>(w.window());
                ASSERT_NE(dialog, nullptr);
                auto label = [dialog](int id) {
                    return static_cast<ui::CStaticText*>(dialog->FindControl(id))->label();
                };
                shown->push_back({label(CAttentionDlg::kCaptionId),
                                  label(CAttentionDlg::kMessageId), w.ownerName()});
            }
            w.pressKey(yes ? kVkReturn : kVkEscape);
        });
    }
    // Types the name into a name dialog and presses OK.
    void answerName(const std::string& dialog, const Text& name) {
        services.onModal(dialog, [name](TestWindow& w) {
            w.editField(kNameEdit)->setText(name);
            w.clickDesign(kNameOk.x(), kNameOk.y());
        });
    }
    // This reads the listing from the model's settings in memory, not from config.ini. Each call
    // rereads it, so order() always sees the current state.
    ProfileList listing() const { return ProfileList::Read(window->model().settings); }
    // This returns the slot at all five positions, including those past the count. After slot 1 of
    // four is deleted, it gives {0, 2, 3, 4, 1}.
    std::vector<int> order() const {
        std::vector<int> out;
        for (int p = 0; p < 5; ++p)
            out.push_back(listing().slotAt(p));
        return out;
    }
    // The count is how many positions are listed. setListing(4) lists slots 0 to 3 while the
    // profile order is untouched.
    void setListing(int count) {
        window->model().settings.SetProfileShowCount(count);
        window->model().SaveCurrentProfileIndex();
    }
    // This reads the record in memory. Whether the slot's .psf file matches is checked apart from
    // this, through slotFile or ReadProfileFile.
    Text name(int slot) const { return window->model().profiles[slot].value(kProfileName); }
    std::string config() const { return readBytes(file("config.ini")); }
    // config.ini holds UTF-16LE text with "\n" line ends. The line is encoded the same way before
    // the raw bytes are searched.
    bool configHas(const std::string& line) const {
        return config().find(utf16le(line + "\n")) != std::string::npos;
    }
    // Slot N is stored as defaultN.psf in the config folder.
    std::string slotFile(int slot) const {
        return readBytes(file("default" + std::to_string(slot) + ".psf"));
    }
    // Returns text n of the window's language table as UTF-8, to compare with dialog labels that
    // go through toUtf8.
    std::string language(int n) const { return toUtf8(window->model().language.text(n)); }
};

TEST_F(ProfileMenu, DefaultsListThreeNamesTwoEmptyRowsAndMarkTheCurrentOne) {
    // The rows are: row 1 the title (text 10), rows 2 to 4 the three profiles, rows 5 and 6 empty,
    // and row 7 the add row (text 200). currentRow 2 means slot 0 is current.
    CComboProfilePopup* m = openMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->geometry(), QRect(396 + 36, 150 + 720 - 201, 230, 177));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(m->RowText(2 + slot), name(slot));
    EXPECT_EQ(name(0), u"Profile 1");
    EXPECT_TRUE(m->RowText(5).empty());
    EXPECT_TRUE(m->RowText(6).empty());
    EXPECT_EQ(m->RowText(1), window->model().language.text(10));
    EXPECT_EQ(m->RowText(7), window->model().language.text(200));
    EXPECT_EQ(m->currentRow(), 2);

    TestWindow& w = services.host(*m);
    // Hovering row 3 lets a single pixel near the left edge tell the three row states apart. The
    // current row and the hovered row each get their own colour, other rows share one colour, and
    // the add row has its own.
    w.mouseMove(100, rowY(3));
    EXPECT_EQ(w.pixel(2, rowY(2)), qRgb(120, 0, 0));   // current
    EXPECT_EQ(w.pixel(2, rowY(3)), qRgb(55, 55, 55));  // under the pointer
    EXPECT_EQ(w.pixel(2, rowY(4)), qRgb(31, 31, 31));
    EXPECT_EQ(w.pixel(2, rowY(5)), qRgb(31, 31, 31));
    EXPECT_EQ(w.pixel(2, rowY(7)), qRgb(73, 0, 0));

    // Empty rows and the title do nothing.
    for (int row : {1, 5, 6})
        clickRow(row);
    EXPECT_NE(menu(), nullptr);
    rightClickRow(5);
    EXPECT_EQ(submenu(), nullptr);
    services.advance(1000);
    EXPECT_TRUE(sets().empty());
}

TEST_F(ProfileMenu, TheMenuClosesWhenAnotherWindowIsActivatedAndTheButtonDoesNotReopenIt) {
    ASSERT_NE(openMenu(), nullptr);
    // While the menu is open, openMenu's click on the button closes it, so the menu returns null.
    // It does not reopen.
    openMenu();  // the click that takes the activation closes it
    EXPECT_EQ(menu(), nullptr);
    ASSERT_NE(openMenu(), nullptr);
    host().clickDesign(600, 30);  // elsewhere on the main window
    services.processPosted();
    EXPECT_EQ(menu(), nullptr);

    // Without a window manager the activation stays with the menu: the button's click closes it.
    ASSERT_NE(openMenu(), nullptr);
    host().moveDesign(kMenuButton.x(), kMenuButton.y());
    // A clicked notice is sent straight to the window, so no activation moves away from the menu.
    // Even so, the button toggles the open menu closed.
    window->send({static_cast<uint32_t>(id::kProfileMenu), static_cast<uintptr_t>(id::kProfileMenu),
                  ui::kClicked});
    services.processPosted();
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(ProfileMenu, TheSubmenuKeepsTheMenuOpenAndClosesBothWhenLeft) {
    openMenu();
    rightClickRow(3);
    ASSERT_NE(submenu(), nullptr);
    EXPECT_NE(menu(), nullptr);
    // The owner id grows by one per profile row. Row 3 (slot 1) gives 2050, and row 4 gives 2051
    // further down.
    EXPECT_EQ(submenu()->ownerControlId(), 2049 + 1);
    // The submenu's left edge is 225 to the right of the menu's left edge, inside the menu's
    // 230-pixel width.
    EXPECT_EQ(submenu()->geometry().topLeft(), QPoint(396 + 36 + 225, 150 + 519 + 50));
    ASSERT_EQ(submenu()->items().size(), 4u);
    EXPECT_EQ(submenu()->items()[3].text, window->model().language.text(93));

    // A right-click on another profile moves the submenu there; the menu stays.
    TestWindow& sub = services.host(*submenu());
    // The pointer enters and then leaves the submenu before the right-click on row 4. Leaving it
    // alone does not close either popup.
    sub.mouseMove(50, 10);
    sub.leave();
    services.host(*menu()).mouseMove(100, rowY(4));
    rightClickRow(4);
    ASSERT_NE(submenu(), nullptr);
    EXPECT_EQ(submenu()->ownerControlId(), 2049 + 2);
    ASSERT_NE(menu(), nullptr);

    // Clicking the main window closes both.
    services.host(*menu()).leave();
    host().clickDesign(600, 30);
    services.processPosted();
    EXPECT_EQ(submenu(), nullptr);
    EXPECT_EQ(menu(), nullptr);

    // Low on the screen the submenu rises to stay above its bottom (1040 here).
    window->move(QPoint(396, 500));
    openMenu();
    rightClickRow(4);
    ASSERT_NE(submenu(), nullptr);
    EXPECT_EQ(submenu()->geometry().topLeft(), QPoint(396 + 36 + 225, 1040 - 74));
}

TEST_F(ProfileMenu, SwitchingUploadsOnlyTheDifferencesAndSavesTheCurrentSlotLater) {
    // Slot 1 differs from slot 0 in its rate, its first two buttons (swapped, left-handed) and
    // its sleep time, which must reach the mouse too.
    ProfileRecord& slot1 = window->model().profiles[1];
    // Swapping the first two button codes makes slot 1 differ from slot 0 in two button reports.
    std::swap(slot1.buttons[0].code, slot1.buttons[1].code);
    slot1.pollingRateValue = {2, 0, 0};
    slot1.setPowerDownTime(9);
    openMenu();
    const int64_t clicked = services.nowMs();
    // Row 3 is slot 1. The switch closes the menu and updates the display's polling index at once,
    // before any report is sent.
    clickRow(3);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(window->model().currentSlot(), 1);
    EXPECT_EQ(window->display().selectedPollingIndex(), 2);
    services.advance(1000);
    // Four reports are expected: one for each swapped button, whose byte 7 gives the button index
    // (0, then 1), a report that sets polling code 2 on the mouse, and one carrying the sleep time
    // 9. The first goes out within 20 ms of the click.
    ASSERT_EQ(sentCommands(), (std::vector<uint8_t>{0x04, 0x04, 0x07, 0x0B}));
    EXPECT_LE(sets()[0].timeMs - clicked, 20);
    EXPECT_EQ(sets()[0].bytes[7], 0);  // the first button
    EXPECT_EQ(sets()[1].bytes[7], 1);
    EXPECT_EQ(mouse.config().pollingCode, 2);
    EXPECT_EQ(sets()[3].bytes[7], 9);
    // The current slot is saved later, not at once. It is still 0 nine seconds after the click
    // (1000 + 8000 ms) and written by eleven seconds.
    EXPECT_TRUE(configHas("CurrentProfile=0"));
    services.advance(8000);
    EXPECT_TRUE(configHas("CurrentProfile=0"));
    services.advance(2000);
    EXPECT_TRUE(configHas("CurrentProfile=1"));
}

TEST_F(ProfileMenu, AddListsTheNextSlotLastWithFactorySettingsAndTheTypedName) {
    ProfileRecord& slot3 = window->model().profiles[3];
    // Slot 3 is not listed but holds stale data. Comparing it with a freshly reset record proves
    // that add resets the slot.
    slot3.pollingRateValue = {0, 0, 0};  // old data the add must reset
    // The name mixes non-ASCII text with " = ". The .psf file stores "ProfileName=..." lines, so a
    // round trip shows that neither breaks the name.
    answerName("CAddProfileDlg", u"赛车 = Racing");
    add();
    EXPECT_EQ(listing().count(), 4);
    EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(name(3), u"赛车 = Racing");
    ProfileRecord factory;
    ResetProfile(factory, 3, window->model().language, window->model().sensorId);
    factory.setValue(kProfileName, u"赛车 = Racing");
    EXPECT_EQ(slot3, factory);
    EXPECT_EQ(window->model().currentSlot(), 0);
    // Saved at once, settings and profiles.
    EXPECT_TRUE(configHas("ProfileShowCount=4"));
    ProfileRecord stored;
    ASSERT_TRUE(ReadProfileFile(stored, file("default3.psf")));
    EXPECT_EQ(stored, factory);
    // The three earlier profiles fill rows 2 to 4, so the added one shows in row 5. The current
    // slot stays 0, so nothing is sent.
    CComboProfilePopup* m = openMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RowText(5), u"赛车 = Racing");
    services.advance(1000);
    EXPECT_TRUE(sets().empty());
}

TEST_F(ProfileMenu, CancelOrEscapeAddNothing) {
    // Typing, then Escape, then Cancel shows that only the Cancel button ends the add. No
    // attention dialog follows, and config.ini stays byte for byte the same.
    services.onModal("CAddProfileDlg", [](TestWindow& w) {
        w.typeText(u"Lost");
        w.pressKey(kVkEscape);  // swallowed: the dialog stays
        ASSERT_TRUE(w.visible());
        w.clickDesign(kNameCancel.x(), kNameCancel.y());
    });
    const std::string before = config();
    add();
    EXPECT_EQ(services.modalsRun(), std::vector<std::string>{"CAddProfileDlg"});
    EXPECT_EQ(listing().count(), 3);
    EXPECT_EQ(config(), before);
}

TEST_F(ProfileMenu, DeletingTheSecondOfFourThenAddingReusesTheLastSlot) {
    setListing(4);
    // Slot 1 gets a known name and file. The test can then show that deleting it only unlists it:
    // the record and the file stay.
    window->model().profiles[1].setValue(kProfileName, u"Kept");
    SaveProfileFile(window->model().profiles[1], file("default1.psf"));
    const std::string slot1File = slotFile(1);
    answerQuestion(true);
    operate(3, kDeleteRow);
    EXPECT_EQ(listing().count(), 3);
    // Deleting position 1 moves slot 1 behind every other slot. Positions 1 to 3 move up, which
    // shows in the config as ProfileShowList1=2 and ProfileShowList4=1.
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_TRUE(configHas("ProfileShowCount=3"));
    EXPECT_TRUE(configHas("ProfileShowList1=2"));
    EXPECT_TRUE(configHas("ProfileShowList4=1"));
    EXPECT_EQ(name(1), u"Kept");  // the record and its file stay
    EXPECT_EQ(slotFile(1), slot1File);

    // The add takes the slot at the new last listed position, 3, which is slot 4 and not the freed
    // slot 1. The order does not change, and slot 1 keeps "Kept".
    answerName("CAddProfileDlg", u"Next");
    add();
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_EQ(listing().count(), 4);
    EXPECT_EQ(name(4), u"Next");
    EXPECT_EQ(name(1), u"Kept");
}

// A misclick must not delete a profile: the one-line question comes first, Escape (or the close
// button) keeps it, OK deletes it.
TEST_F(ProfileMenu, DeletingAProfileAsksFirst) {
    setListing(4);
    const std::string before = config();
    std::vector<Attention> asked;
    // Escape refuses the question. The question is shown over the main window, and both the
    // listing and config.ini stay as they were.
    answerQuestion(false, &asked);
    operate(3, kDeleteRow);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(toUtf8(asked[0].caption), language(150));
    EXPECT_EQ(toUtf8(asked[0].message), language(412));
    EXPECT_EQ(asked[0].owner, "CVexmoDlg");
    EXPECT_EQ(listing().count(), 4);
    EXPECT_EQ(config(), before);

    answerQuestion(true, &asked);
    operate(3, kDeleteRow);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(listing().count(), 3);
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 3, 4, 1}));
    EXPECT_TRUE(configHas("ProfileShowCount=3"));
    // Every handler that was registered has been used, so no question was asked twice or skipped.
    EXPECT_EQ(services.pendingModalActions(), 0u);
}

TEST_F(ProfileMenu, RefusalsChangeNothing) {
    struct Case {
        const char* name;
        int count;
        std::function<void()> act;
        int message;
    };
    // Each case fails one way: adding when all five positions are listed (text 145), or deleting
    // row 2, the current slot 0 (text 152). Each must show exactly one notice and change neither
    // the listing nor config.ini.
    const Case cases[] = {
        {"add with five listed", 5, [this] { add(); }, 145},
        {"delete the current profile", 3, [this] { operate(2, kDeleteRow); }, 152},
    };
    for (const Case& c : cases) {
        // The listing is set again in each case, so the first case's count does not carry into the
        // second.
        setListing(c.count);
        const std::string before = config();
        std::vector<Attention> shown;
        expectAttention(shown);
        c.act();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(toUtf8(shown[0].caption), language(150)) << c.name;
        EXPECT_EQ(toUtf8(shown[0].message), language(c.message)) << c.name;
        EXPECT_EQ(shown[0].owner, "CVexmoDlg") << c.name;
        EXPECT_EQ(listing().count(), c.count) << c.name;
        EXPECT_EQ(config(), before) << c.name;
        EXPECT_EQ(services.pendingModalActions(), 0u) << c.name;
    }
}

TEST_F(ProfileMenu, RenameRefusesAnEmptyNameAndSavesAnyOtherAtOnce) {
    std::vector<Attention> shown;
    expectAttention(shown);
    Text shownName;
    services.onModal("CEditProfileDlg", [&](TestWindow& w) {
        platform::test::TestEditField* edit = w.editField(kNameEdit);
        shownName = edit->text();
        EXPECT_TRUE(edit->hasFocus());
        // "Profile 2" has nine characters, so a selection of (9, 9) puts the caret after the last
        // one with nothing selected.
        EXPECT_EQ(edit->selection(), std::make_pair(9, 9));  // caret at the end
        edit->setText(u"");
        w.clickDesign(kNameOk.x(), kNameOk.y());
        // Warned, still open: type a name with a line break and press Enter.
        edit->setText(u"Long\nrange");
        w.pressKey(kVkReturn);
    });
    operate(3, kRenameRow);
    EXPECT_EQ(shownName, u"Profile 2");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"Warning!");  // in the window's language
    EXPECT_EQ(toUtf8(shown[0].message), language(147));
    EXPECT_EQ(shown[0].owner, "CEditProfileDlg");  // over the name dialog, which stays open
    // The warning runs as a nested modal inside the name dialog. That is why it comes second in
    // the list while the name dialog stays open.
    EXPECT_EQ(services.modalsRun(), (std::vector<std::string>{"CEditProfileDlg", "CAttentionDlg"}));
    EXPECT_EQ(name(1), u"Long range");
    ProfileRecord stored;
    ASSERT_TRUE(ReadProfileFile(stored, file("default1.psf")));
    // The rename is saved to default1.psf at once. Slot 1 is not current, so nothing is sent.
    EXPECT_EQ(stored.value(kProfileName), u"Long range");
    services.advance(1000);
    EXPECT_TRUE(sets().empty());
}

// The menu's operations save at once; when that fails (the config folder is gone) the user is
// told and the save stays due, so the change is written once the folder is back.
TEST_F(ProfileMenu, FailedSavesOfTheMenusOperationsAreToldAndTriedAgain) {
    namespace fs = std::filesystem;
    ProfileRecord good;
    ResetProfile(good, 3, window->model().language, window->model().sensorId);
    good.setValue(kProfileName, u"Imported");
    const std::string goodPath = dir.dir() + "good.psf";
    ASSERT_TRUE(SaveProfileFile(good, goodPath));
    setListing(4);  // slots 0, 1, 2, 3
    struct Case {
        const char* what;
        std::function<void()> operation;
        std::string file;
        std::string line;
    };
    // The cases run in order on shared state. After the delete, slots 0, 2 and 3 are listed. The
    // add then lists slot 4 (default4.psf), rename on row 3 reaches slot 2, and import on row 4
    // reaches slot 3.
    const Case cases[] = {
        {"delete",
         [&] {
             answerQuestion(true);
             operate(3, kDeleteRow);
         },
         "config.ini", "ProfileShowCount=3\n"},
        {"add",
         [&] {
             answerName("CAddProfileDlg", u"Added");
             add();
         },
         "default4.psf", "ProfileName=Added\n"},
        {"rename",
         [&] {
             answerName("CEditProfileDlg", u"Renamed");
             operate(3, kRenameRow);
         },
         "default2.psf", "ProfileName=Renamed\n"},
        {"import",
         [&] {
             services.answerFileDialog(goodPath);
             operate(4, kImportRow);
         },
         "default3.psf", "ProfileName=Imported\n"},
    };
    const std::string config = dir.dir() + "config";
    const std::string away = dir.dir() + "away";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eleven seconds first let any deferred save of the earlier case finish, so savePending
        // starts out false.
        services.advance(11000);
        ASSERT_FALSE(window->savePending());
        // Moving the config folder away makes every save fail until it is moved back.
        fs::rename(config, away);
        c.operation();
        // The failure notice is checked through fileNotices() and not through onModal, so it is
        // not answered like the dialogs.
        const CAttentionDlg* told = window->fileNotices().message();
        ASSERT_NE(told, nullptr);
        const auto* message =
            static_cast<const ui::CStaticText*>(told->FindControl(CAttentionDlg::kMessageId));
        EXPECT_EQ(toUtf8(message->label()), language(402));
        EXPECT_TRUE(window->savePending());
        fs::rename(away, config);
        // After the folder returns, the save that was still due runs within eleven seconds and
        // writes the expected line.
        services.advance(11000);
        EXPECT_FALSE(window->savePending());
        EXPECT_NE(readBytes(file(c.file)).find(utf16le(c.line)), std::string::npos);
    }
}

TEST_F(ProfileMenu, EndingTheProgramClosesAnOpenNameDialogAsCancelled) {
    // The exit is chosen from the tray while the name dialog is still open.
    services.onModal("CEditProfileDlg", [this](TestWindow& w) {
        w.typeText(u" changed");
        services.testTray().answerMenu(static_cast<int>(msg::kExit));
        services.testTray().sendEvent(platform::Tray::kRightButtonUp);
    });
    // The dialog closes as if cancelled, so the typed text never reaches the name. No dialog stays
    // open.
    operate(3, kRenameRow);  // returns: the dialog did not wait for the user
    EXPECT_EQ(services.modalsRun(), std::vector<std::string>{"CEditProfileDlg"});
    EXPECT_EQ(name(1), u"Profile 2");
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
}

// The file dialogs end with the program like every other dialog: an exit request (the tray's
// exit, SIGTERM) or the last unplug while one is open cancels it, the window ends, and the change
// made before is written on the way out.
TEST_F(ProfileMenu, EndingTheProgramCancelsAnOpenFileDialog) {
    // Each ending is tried with each file dialog, four runs in all, and each run uses a fresh
    // window.
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"exit request", [this] { window->post(msg::kCommand, msg::kExit, 0); }},
        {"last unplug",
         [this] {
             // Both devices are unplugged, so the second removal is the last one.
             mouse.unplug(0x5B2E);
             mouse.unplug(0x5B2F);
         }},
    };
    const std::pair<const char*, SubmenuRow> dialogs[] = {{"export", kExportRow},
                                                          {"import", kImportRow}};
    for (const auto& [ending, end] : endings) {
        for (const auto& [dialog, row] : dialogs) {
            SCOPED_TRACE(std::string(ending) + " during " + dialog);
            const int cancelled = services.fileDialogsCancelled();
            // row and end are copied into the handler. The whole operation runs inside the main
            // window's own modal run, as in the program.
            services.onModal("CVexmoDlg", [&, row = row, end = end](TestWindow&) {
                // A pending change plus an armed deferred save must still reach default0.psf when
                // the window ends.
                profile().setPowerDownTime(9);
                window->armDeferredSave();
                // holdFileDialog keeps the file dialog open and runs the ending while it is open.
                // The dialog then has to be cancelled by the ending, not by an answer.
                services.holdFileDialog(end);
                operate(4, row);
            });
            EXPECT_EQ(host().runModal(), 1);
            EXPECT_EQ(services.fileDialogsCancelled(), cancelled + 1);
            EXPECT_FALSE(services.fileDialogOpen());
            window->destroy();
            window->Shutdown();
            ProfileRecord saved;
            ASSERT_TRUE(ReadProfileFile(saved, file("default0.psf")));
            EXPECT_EQ(saved.number(kPowerDownTime), 9);
            // The next case on a fresh window, with the mouse back.
            mouse.setHotplugCallback({});
            window.reset();
            // The file is removed, so the next run's check cannot pass on this run's save.
            std::filesystem::remove(file("default0.psf"));
            mouse.plug(0x5B2E);
            mouse.plug(0x5B2F);
            start();
            services.advance(1000);
        }
    }
}

TEST_F(ProfileMenu, ExportWritesOnlyTheChosenFileAndSaysWhenItCannot) {
    window->model().profiles[2].setValue(kProfileName, u"Aim/Sniper");
    const std::string before[] = {slotFile(0), slotFile(1), slotFile(2), config()};
    // The chosen path has no suffix. The file is expected at chosen + ".psf", the request's
    // default suffix.
    const std::string chosen = dir.dir() + "out/exported";
    std::filesystem::create_directories(dir.dir() + "out");
    services.answerFileDialog(chosen);
    operate(4, kExportRow);
    ASSERT_EQ(services.fileDialogsAsked().size(), 1u);
    const auto& asked = services.fileDialogsAsked()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(toUtf8(asked.request.title), language(143));
    EXPECT_EQ(asked.request.filters,
              (std::vector<std::pair<Text, std::string>>{{u"psf file", "*.psf"}}));
    EXPECT_EQ(asked.request.defaultSuffix, "psf");
    EXPECT_EQ(asked.request.fileName, "Aim_Sniper.psf");  // no folder yet: the home folder
    ProfileRecord exported;
    ASSERT_TRUE(ReadProfileFile(exported, chosen + ".psf"));
    EXPECT_EQ(exported, window->model().profiles[2]);
    const std::string after[] = {slotFile(0), slotFile(1), slotFile(2), config()};
    // The slot files and config.ini stay byte for byte the same: export writes only the chosen
    // file.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after[i], before[i]) << i;

    // The next dialog starts in that folder; a folder that is not there fails with a warning.
    std::vector<Attention> shown;
    expectAttention(shown);
    // Row 2 is slot 0, named "Profile 1". Its proposed name starts in the out folder remembered
    // from the first export.
    services.answerFileDialog(dir.dir() + "missing/p.psf");
    operate(2, kExportRow);
    ASSERT_EQ(services.fileDialogsAsked().size(), 2u);
    EXPECT_EQ(services.fileDialogsAsked()[1].request.fileName, dir.dir() + "out/Profile 1.psf");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(toUtf8(shown[0].message), language(411));
    EXPECT_EQ(shown[0].owner, "CVexmoDlg");
    // The failed export does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "missing"));

    // Cancelled: nothing.
    operate(2, kExportRow);
    EXPECT_EQ(services.fileDialogsAsked().size(), 3u);
    EXPECT_EQ(services.pendingModalActions(), 0u);
}

TEST_F(ProfileMenu, ImportRefusesAFileThatIsNotAWholeProfileAndAppliesAGoodOne) {
    ProfileRecord good;
    ResetProfile(good, 0, window->model().language, window->model().sensorId);
    good.setValue(kProfileName, u"Imported");
    good.pollingRateValue = {3, 0, 0};
    const std::string goodPath = dir.dir() + "good.psf";
    ASSERT_TRUE(SaveProfileFile(good, goodPath));
    const std::string whole = readBytes(goodPath);
    const std::string cut = dir.dir() + "cut.psf";
    writeBytes(cut, whole.substr(0, whole.size() / 2));
    const std::string text = dir.dir() + "notes.psf";
    writeBytes(text, "hello");

    const ProfileRecord slot1 = window->model().profiles[1];
    const std::string slot1File = slotFile(1);
    // There are three bad files: half of a good file, plain text, and a path that does not exist.
    // Each gets text 410 and leaves slot 1 untouched both in memory and on disk.
    for (const std::string& bad : {cut, text, dir.dir() + "gone.psf"}) {
        std::vector<Attention> shown;
        expectAttention(shown);
        services.answerFileDialog(bad);
        operate(3, kImportRow);
        ASSERT_EQ(shown.size(), 1u) << bad;
        EXPECT_EQ(toUtf8(shown[0].message), language(410)) << bad;
        EXPECT_EQ(window->model().profiles[1], slot1) << bad;
        EXPECT_EQ(slotFile(1), slot1File) << bad;
    }
    const auto& asked = services.fileDialogsAsked();
    EXPECT_FALSE(asked.front().save);
    EXPECT_EQ(toUtf8(asked.front().request.title), language(142));
    // The last bad choice was gone.psf in dir, so the next dialog is proposed that folder.
    EXPECT_EQ(asked.back().request.fileName, dir.dir());  // the folder of the last choice

    // A good file into a listed, not current slot: stored and saved, nothing sent.
    services.answerFileDialog(goodPath);
    operate(3, kImportRow);
    EXPECT_EQ(window->model().profiles[1], good);
    ProfileRecord stored;
    ASSERT_TRUE(ReadProfileFile(stored, file("default1.psf")));
    EXPECT_EQ(stored, good);
    services.advance(1000);
    EXPECT_TRUE(sets().empty());
}

// An imported profile keeps the rules the window's own changes keep: what breaks them is
// corrected before it is saved or sent, and each broken rule is told once, in the window's
// language: the window's own rules first, other values last.
TEST_F(ProfileMenu, AnImportedProfileKeepsTheWindowsRulesAndSaysWhatWasCorrected) {
    ProfileRecord hostile = profile();
    for (ButtonAssignment& button : hostile.buttons)
        button.code = {0, 0, 0};
    hostile.dpiOffOnFlag = 0;
    hostile.setValue(kPowerDownTime, u"-5");
    hostile.setValue(kMotionWakeup, u"2");
    hostile.setValue(kScrollWheelSpeed, u"40");
    hostile.buttons[4].code = {0x90, 0xF1, 0x00};
    hostile.buttons[4].macroKeyIndex = 12345;  // no such macro
    const std::string path = dir.dir() + "hostile.psf";
    ASSERT_TRUE(SaveProfileFile(hostile, path));
    std::vector<Attention> shown;
    // Five handlers are queued, one for each expected notice, in the order they should appear.
    for (int i = 0; i < 5; ++i)
        expectAttention(shown);
    services.answerFileDialog(path);
    operate(2, kImportRow);
    std::vector<std::string> messages;
    for (const Attention& a : shown) {
        EXPECT_EQ(toUtf8(a.caption), language(150));
        EXPECT_EQ(a.owner, "CVexmoDlg");
        messages.push_back(toUtf8(a.message));
    }
    std::string sleep = language(416);
    // "%1" in text 416 is replaced by 3, the sleep time the import is corrected to.
    sleep.replace(sleep.find("%1"), 2, "3");
    EXPECT_EQ(messages, (std::vector<std::string>{language(414), language(415), sleep,
                                                  language(418), language(419)}));
    // The corrections are: button 0 gets its code back, button 4 with its unknown macro index is
    // cleared, the flag becomes 0x01, the sleep time becomes 3, the wakeup 0 and the wheel speed
    // 9.
    EXPECT_EQ(profile().buttons[0].code, (ButtonCode{0x10, 0x01, 0x00}));
    EXPECT_EQ(profile().buttons[4].code, (ButtonCode{0, 0, 0}));
    EXPECT_EQ(profile().dpiOffOnFlag, 0x01);
    EXPECT_EQ(profile().number(kPowerDownTime), 3);
    EXPECT_EQ(profile().number(kMotionWakeup), 0);
    EXPECT_EQ(profile().number(kScrollWheelSpeed), 9);
    ProfileRecord stored;
    ASSERT_TRUE(ReadProfileFile(stored, file("default0.psf")));
    EXPECT_EQ(stored, profile());
    services.advance(1000);
    EXPECT_EQ(mouse.config().buttons[0], (std::array<uint8_t, 3>{0x10, 0x01, 0x00}));
    EXPECT_EQ(mouse.config().powerDownTime, 3);
    EXPECT_EQ(mouse.config().motionWakeup, 0);
    // Only the corrected values reach the mouse, and the mouse reports no broken rule.
    EXPECT_EQ(mouse.config().enabledLevels(), 1);
    EXPECT_TRUE(mouse.violations().empty());
}

// The name an export proposes is made from the profile's name as a name is cleaned: no line
// breaks or control characters, no folder separators, never a folder's own name.
TEST_F(ProfileMenu, TheExportProposesAFileNameWithoutControlsOrFolders) {
    // Traced through the cases: '/' becomes '_'; line breaks and a tab become single spaces; the
    // escape and U+0085 at the ends vanish; ".." or nothing left at all gives "profile.psf";
    // "../up" keeps its dots and only its separator is replaced.
    const std::pair<Text, std::string> cases[] = {
        {u"Aim/Sniper", "Aim_Sniper.psf"},
        {u"Two\nlines\r\n", "Two lines.psf"},
        {u"\x1B[2Jred\tteam\u0085", "[2Jred team.psf"},
        {u"..", "profile.psf"},
        {u" \x07 ", "profile.psf"},
        {u"../up", ".._up.psf"},
    };
    for (const auto& [name, proposed] : cases) {
        window->model().profiles[1].setValue(kProfileName, name);
        const size_t asked = services.fileDialogsAsked().size();
        // No answer is registered, so each dialog is cancelled and only the proposed name is
        // checked.
        operate(3, kExportRow);  // cancelled
        ASSERT_EQ(services.fileDialogsAsked().size(), asked + 1);
        EXPECT_EQ(services.fileDialogsAsked().back().request.fileName, proposed);
    }
}

TEST_F(ProfileMenu, ImportIntoTheCurrentSlotReachesTheMouse) {
    ProfileRecord good = profile();
    good.pollingRateValue = {2, 0, 0};  // 500 Hz
    good.pollingRateName = u"500HZ";
    const std::string path = dir.dir() + "p.psf";
    ASSERT_TRUE(SaveProfileFile(good, path));
    services.answerFileDialog(path);
    // Row 2 is the current slot 0, so the import is sent as well as stored.
    operate(2, kImportRow);
    EXPECT_EQ(profile(), good);
    services.advance(1000);
    // Only the polling rate differs from the current profile, so exactly one report goes out.
    EXPECT_EQ(sentCommands(), std::vector<uint8_t>{0x07});
    EXPECT_EQ(mouse.config().pollingCode, 2);
}

}  // namespace
}  // namespace vexmo::test
