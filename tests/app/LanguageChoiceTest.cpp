// What follows the program's chosen language (config/LanSetting.ini, not the locale): the user
// guide the link opens, the message shown when no program can open it, Qt's own texts in the
// file dialogs, and the caption of the empty-name warning.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>

#include "ProgramFixture.h"
#include "app/CAttentionDlg.h"
#include "app/CGuideLocationDlg.h"
#include "app/Documentation.h"
#include "settings/LanguageFiles.h"
#include "app/QtTranslations.h"
#include "settings/CComboProfilePopup.h"
#include "settings/ProfileMenuController.h"
#include "ui/CLinkButton.h"
#include "ui/CStaticText.h"

namespace vexmo::test {
namespace {

using platform::test::TestWindow;

// The design point of the guide link at the bottom of the main window. The tests first check that
// the CLinkButton is shown, then click this point.
constexpr QPoint kLink(563, 669);
// This is Return's virtual-key code. pressKey uses it to accept a dialog's default action.
constexpr int kVkReturn = 0x0D;

class LanguageChoice : public ProgramFixture {
protected:
    // The fixture's TearDown runs first, so the program is stopped before Qt's translations are
    // switched off. Without the reset, a Chinese test would leave Qt speaking Chinese to every
    // later test in the process.
    void TearDown() override {
        ProgramFixture::TearDown();
        UseQtTranslations(false);  // later tests of this process see Qt's own English
    }
    // Starts the program with the language chosen in its files; the locale stays English, so
    // only LanSetting.ini can have chosen Chinese.
    void startIn(bool chinese) {
        InstallLanguageFiles(dir.dir(), chinese ? "zh_CN" : "en_US");
        start();
        ASSERT_EQ(window->model().language.chinese(), chinese);
    }
    // The expected guide path is canonical under the build tree's guide folder.
    // std::filesystem::canonical throws if the page is missing, so a missing page fails the test.
    static std::string guide(const char* page) {
        return std::filesystem::canonical(std::string(VEXMO_BINARY_DIR "/guide/") + page).string();
    }
    // This checks for the Chinese qtbase translation file in Qt's translations folder. Without it
    // Qt cannot show Chinese, and the Qt-dialog test is skipped.
    static bool chineseQtInstalled() {
        return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                 "/qtbase_zh_CN.qm");
    }
};

TEST_F(LanguageChoice, TheLinkOpensTheGuideInTheChosenLanguage) {
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        TempDir data;
        InstallLanguageFiles(data.dir(), chinese ? "zh_CN" : "en_US");
        // Each language gets a fresh data folder and window. The locale passed is always en_US, so
        // only the installed language files can have chosen Chinese.
        window = std::make_unique<CVexmoDlg>(AppOptions{data.dir(), "en_US"}, mouse);
        ASSERT_TRUE(window->Create(nullptr));
        services.processPosted();
        EXPECT_TRUE(window->FindControl(ui::CLinkButton::kId)->shown());
        host().clickDesign(kLink.x(), kLink.y());
        // The services object belongs to the fixture and keeps its list of opened URLs across
        // iterations. The count is therefore 1 after the English pass and 2 after the Chinese one,
        // and back() is this pass's URL.
        ASSERT_EQ(services.openedUrls().size(), chinese ? 2u : 1u);
        EXPECT_EQ(services.openedUrls().back(), FileUrl(guide(chinese ? "zh.html" : "en.html")));
        EXPECT_TRUE(services.modalsRun().empty());  // a launcher took it: nothing to tell
        stop();
    }
}

TEST_F(LanguageChoice, WithoutALauncherAMessageSaysWhereTheGuideIs) {
    struct Case {
        bool chinese;
        const char* page;
        const char* message;  // language text 481
    };
    const Case cases[] = {
        {false, "en.html", "No program was found to open it. The guide is here:"},
        {true, "zh.html", "未找到可以打开它的程序。使用说明位于："},
    };
    // With no URL launcher, every attempt to open the guide fails. The link then falls back to the
    // dialog that shows where the guide is.
    services.setUrlLauncher(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        TempDir data;
        InstallLanguageFiles(data.dir(), c.chinese ? "zh_CN" : "en_US");
        window = std::make_unique<CVexmoDlg>(AppOptions{data.dir(), "en_US"}, mouse);
        ASSERT_TRUE(window->Create(nullptr));
        services.processPosted();
        // The counts are taken before the click because the shared services keep every earlier
        // iteration's URLs and modals.
        const size_t urlsBefore = services.openedUrls().size();
        const size_t modalsBefore = services.modalsRun().size();
        Text title, message, path;
        std::string owner;
        services.onModal("CGuideLocationDlg", [&](TestWindow& w) {
            auto* dialog = dynamic_cast<CGuideLocationDlg*>(w.window());
            ASSERT_NE(dialog, nullptr);
            auto label = [dialog](int id) {
                return static_cast<ui::CStaticText*>(dialog->FindControl(id))->label();
            };
            title = label(CGuideLocationDlg::kTitleId);
            message = label(CGuideLocationDlg::kMessageId);
            platform::test::TestEditField* field = w.editField(CGuideLocationDlg::kPathId);
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->hasFocus());
            // Selected for copying; typing leaves the path as it was.
            EXPECT_EQ(field->selection(),
                      std::make_pair(0, static_cast<int>(field->text().size())));
            // Setting the text to "x" stands for typing. The path read back must still be the
            // guide's path, so the field keeps its text.
            field->setText(u"x");
            path = field->text();
            owner = w.ownerName();
            // Return closes the dialog. The pending-action count of 0 checked after the click
            // shows this handler ran.
            w.pressKey(kVkReturn);
        });
        host().clickDesign(kLink.x(), kLink.y());
        EXPECT_EQ(services.openedUrls().size(), urlsBefore + 1);  // the launcher was tried first
        ASSERT_EQ(services.modalsRun().size(), modalsBefore + 1);
        EXPECT_EQ(services.modalsRun().back(), "CGuideLocationDlg");
        EXPECT_EQ(services.pendingModalActions(), 0u);
        EXPECT_EQ(toUtf8(message), c.message);
        // The dialog's title is language text 431, in whichever language the files chose.
        EXPECT_EQ(title, window->model().language.text(431));
        EXPECT_EQ(toUtf8(path), guide(c.page));
        EXPECT_EQ(owner, "CVexmoDlg");
        stop();
    }
}

// The texts of Qt's own save dialog, labels and buttons, in the order Qt creates them.
QStringList SaveDialogTexts() {
    // DontUseNativeDialog forces Qt's own widget dialog, so its labels and buttons exist as child
    // widgets. Save mode is used so that "File name" and "Save" are among them.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList shown;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        shown << label->text();
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        shown << button->text();
    return shown;
}

bool HasChinese(const QString& text) {
    // The range 0x4E00 to 0x9FFF is the CJK Unified Ideographs block. A single character in it
    // counts as Chinese.
    for (QChar ch : text)
        if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF) return true;
    return false;
}

TEST_F(LanguageChoice, QtsOwnDialogTextsFollowTheChosenLanguage) {
    if (!chineseQtInstalled()) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    // The English baseline is read before the program starts, while Qt's translations are still
    // off.
    const QStringList english = SaveDialogTexts();
    const QStringList wanted = {"Look in:", "File &name:", "&Save", "Cancel"};
    for (const QString& text : wanted)
        ASSERT_TRUE(english.contains(text))
            << text.toStdString() << " in " << english.join('|').toStdString();

    startIn(true);
    const QStringList chinese = SaveDialogTexts();
    // The lists are compared index by index, which assumes Qt creates the same widgets in the same
    // order in both languages. Only the four wanted English texts must turn Chinese; the other
    // labels are not checked.
    ASSERT_EQ(chinese.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (!wanted.contains(english[i])) continue;
        EXPECT_TRUE(HasChinese(chinese[i]))
            << english[i].toStdString() << " shows as " << chinese[i].toStdString();
    }
    stop();

    // English chosen again (a later start, whatever the locale): Qt speaks English again.
    TempDir data;
    InstallLanguageFiles(data.dir(), "en_US");
    // Here the locale is zh_CN but the files choose en_US. The dialog texts must equal the
    // baseline exactly, which shows the files, not the locale, decide.
    window = std::make_unique<CVexmoDlg>(AppOptions{data.dir(), "zh_CN"}, mouse);
    ASSERT_TRUE(window->Create(nullptr));
    EXPECT_EQ(SaveDialogTexts(), english);
}

TEST_F(LanguageChoice, TheEmptyNameWarningsCaptionIsInTheChosenLanguage) {
    struct Case {
        bool chinese;
        const char* caption;
    };
    for (const Case& c : {Case{false, "Warning!"}, Case{true, "警告!"}}) {
        SCOPED_TRACE(c.caption);
        TempDir data;
        InstallLanguageFiles(data.dir(), c.chinese ? "zh_CN" : "en_US");
        window = std::make_unique<CVexmoDlg>(AppOptions{data.dir(), "en_US"}, mouse);
        ASSERT_TRUE(window->Create(nullptr));
        services.processPosted();
        Text caption;
        // An empty name followed by Return is refused, which runs the attention dialog whose
        // handler is registered below. That handler runs while this one waits; then the
        // close-button design point shuts the add-profile dialog.
        services.onModal("CAddProfileDlg", [](TestWindow& w) {
            w.editField(2017)->setText(u"");
            w.pressKey(kVkReturn);          // refused with the warning; the dialog stays open
            w.clickDesign(405 + 7, 4 + 7);  // then closed
        });
        services.onModal("CAttentionDlg", [&caption](TestWindow& w) {
            auto* dialog = dynamic_cast<CAttentionDlg*>(w.window());
            ASSERT_NE(dialog, nullptr);
            caption = static_cast<ui::CStaticText*>(dialog->FindControl(CAttentionDlg::kCaptionId))
                          ->label();
            w.pressKey(kVkReturn);
        });
        // The profile menu's last row adds a profile.
        host().clickDesign(36 + 34, 700 + 10);
        services.processPosted();
        auto* menu =
            dynamic_cast<CComboProfilePopup*>(window->Popup(ProfileMenuController::kMenuSlot));
        ASSERT_NE(menu, nullptr);
        // Menu rows are 25 units high and start 1 unit down, so adding 12 clicks near the middle
        // of the add row. For example, row 1 gives a y of 13.
        services.host(*menu).click(100, 1 + 25 * (CComboProfilePopup::kAddRow - 1) + 12);
        services.processPosted();
        // Advancing the virtual clock by 100 ms lets posted and timed work finish before the
        // caption and the pending modal actions are checked.
        services.advance(100);
        EXPECT_EQ(toUtf8(caption), c.caption);
        EXPECT_EQ(services.pendingModalActions(), 0u);
        stop();
    }
}

}  // namespace
}  // namespace vexmo::test
