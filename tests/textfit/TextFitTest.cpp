// Lays out every text of each registered window in English and Chinese at every layout scale
// and names each text wider (or, wrapped, taller) than its box.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "TextFitRegistry.h"
#include "platform/QtTestApp.h"
#include "settings/LanguageFiles.h"
#include "settings/TestFiles.h"
#include "ui/CDlgBase.h"
#include "ui/OpenDialogList.h"
#include "ui/TextFitProbe.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo::textfit {

std::vector<TextFitWindow>& TextFitWindows() {
    static std::vector<TextFitWindow> windows;
    return windows;
}

namespace {

// Design units a text keeps from a frame line it lies within (the frame's own pixel excluded).
constexpr int kFrameMargin = 4;

// Every text the window draws now, and for a skinned dialog also those of its hidden controls
// (which may be parked anywhere). Returns how many of the probe's texts the window drew itself.
size_t LayOut(platform::test::TestServices& services, platform::Window& window,
              ui::TextFitProbe& probe) {
    window.invalidate();
    services.host(window).flushPaint();
    const size_t drawn = probe.texts().size();
    if (auto* dialog = dynamic_cast<ui::CDlgBase*>(&window)) {
        QImage scratch(window.clientRect().size().expandedTo(QSize(1, 1)),
                       QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        for (int g = 0; g < ui::CDlgBase::kGroupCount; ++g) {
            for (const auto& control : dialog->Group(g))
                if (!control->displayed()) control->Draw(painter, control->qrect());
        }
    }
    return drawn;
}

std::string Describe(const ui::LaidOutText& t) {
    std::ostringstream out;
    out << '"' << toUtf8(t.text) << "\" in " << t.family.toStdString() << ' ' << t.pixelSize
        << " px needs " << t.needed.width() << 'x' << t.needed.height() << ", its box at ("
        << t.box.x() << ", " << t.box.y() << ") is " << t.box.width() << 'x' << t.box.height()
        << (t.wraps ? " (wrapped)" : "");
    return out.str();
}

TEST(TextFit, EveryTextOfEveryWindowFitsItsBox) {
    vexmo::testing::EnsureQtApp();
    ASSERT_FALSE(TextFitWindows().empty());
    for (const TextFitWindow& registered : TextFitWindows()) {
        for (const char* locale : {"en_US", "zh_CN"}) {
            for (double scale : {1.0, 1.5, 2.0}) {
                SCOPED_TRACE(registered.name + " " + locale + " x" + std::to_string(scale));
                platform::test::TestServices services;
                services.setDesignScale(scale);
                services.setWorkArea(scale == 2.0   ? QRect(0, 0, 2560, 1660)
                                     : scale == 1.5 ? QRect(0, 0, 2000, 1300)
                                                    : QRect(0, 0, 1920, 1040));
                test::TempDir data;
                InstallLanguageFiles(data.dir(), locale);
                LanguageTable language;
                ASSERT_TRUE(language.load(data.dir(), scale));
                ui::UiEnvironment env;
                env.uiScale = scale;
                env.appDirectory = VEXMO_BINARY_DIR "/";
                env.uiFont = language.font();
                ui::SetEnv(env);
                ui::OpenDialogs().Clear();

                TextFitScene scene =
                    registered.open({language, locale, scale, data.dir(), services});
                ASSERT_FALSE(scene.windows.empty());
                for (platform::Window* window : scene.windows) {
                    ASSERT_TRUE(window->exists());
                    ui::TextFitProbe probe;
                    const size_t drawn = LayOut(services, *window, probe);
                    EXPECT_FALSE(probe.texts().empty()) << window->name() << " laid out no text";
                    for (const ui::LaidOutText& t : probe.overflowing())
                        ADD_FAILURE() << window->name() << ": " << Describe(t);
                    // A box may reach past the window's edge; a text the window draws must not.
                    const QRect client = window->clientRect();
                    for (size_t i = 0; i < drawn; ++i) {
                        ui::LaidOutText t = probe.texts()[i];
                        if (!t.fits()) continue;  // named above
                        // Nor may it come close to a frame line around it.
                        const int margin = static_cast<int>(kFrameMargin * scale);
                        for (const TextFitFrame& frame : scene.frames) {
                            if (frame.window != window || !t.drawn().intersects(frame.rect))
                                continue;
                            const QRect inside =
                                frame.rect.adjusted(margin, margin, -margin, -margin);
                            if (!inside.contains(t.drawn()))
                                ADD_FAILURE() << window->name() << " comes within " << margin
                                              << " px of its frame at (" << frame.rect.x() << ", "
                                              << frame.rect.y() << ") " << frame.rect.width() << 'x'
                                              << frame.rect.height() << ": " << Describe(t);
                        }
                        t.box = t.box.intersected(client);
                        if (!t.fits())
                            ADD_FAILURE() << window->name() << " cuts at its edge: " << Describe(t);
                    }
                    if (std::getenv("VEXMO_TEXT_FIT_DUMP") != nullptr)  // every text, for measuring
                        for (const ui::LaidOutText& t : probe.texts())
                            std::printf("%s\n", Describe(t).c_str());
                }
                scene = {};
                ui::OpenDialogs().Clear();
            }
        }
    }
}

// The probe drawing in the control font at 16 px into an image of its own.
class TextFitProbeTest : public ::testing::Test {
protected:
    TextFitProbeTest() {
        vexmo::testing::EnsureQtApp();
        ui::UiEnvironment env;
        env.uiFont = UiFont{u"Tahoma", 16, 1};
        ui::SetEnv(env);
        painter.begin(&image);
        font = ui::MakeControlFont();
    }

    QImage image{400, 100, QImage::Format_ARGB32_Premultiplied};
    QPainter painter;
    QFont font;
};

// The probe itself: a text wider than its box is named, one that fits is not; wrapped text
// counts by the height of its lines.
TEST_F(TextFitProbeTest, ProbeNamesOnlyTextsWiderThanTheirBox) {
    const int wide = QFontMetrics(font).horizontalAdvance("100%");
    ui::TextFitProbe probe;
    ui::DrawText(painter, font, u"100%", QRect(0, 0, wide, 18), 0, ui::kTextSingleLine);
    ui::DrawText(painter, font, u"100%", QRect(0, 20, wide - 1, 18), 0,
                 ui::kTextSingleLine | ui::kTextWordEllipsis);
    ui::DrawText(painter, font, u"one two three four five six", QRect(0, 40, 60, 18), 0,
                 ui::kTextWordBreak);
    ui::DrawText(painter, font, u"", QRect(0, 60, 1, 1), 0, ui::kTextSingleLine);
    EXPECT_EQ(probe.texts().size(), 3u);
    const auto over = probe.overflowing();
    ASSERT_EQ(over.size(), 2u);
    EXPECT_EQ(over[0].box, QRect(0, 20, wide - 1, 18));
    EXPECT_EQ(over[0].needed.width(), wide);
    EXPECT_TRUE(over[1].wraps);
    EXPECT_GT(over[1].needed.height(), 18);
}

// Where a text lies in its box follows its alignment: the frame check measures from there.
TEST_F(TextFitProbeTest, ProbeKnowsWhereAlignedTextLies) {
    const int wide = QFontMetrics(font).horizontalAdvance("Record");
    ui::TextFitProbe probe;
    const QRect box(100, 10, 200, 40);
    ui::DrawText(painter, font, u"Record", box, 0, ui::kTextSingleLine | ui::kTextLeft);
    ui::DrawText(painter, font, u"Record", box, 0, ui::kTextSingleLine | ui::kTextRight);
    ui::DrawText(painter, font, u"Record", box, 0,
                 ui::kTextSingleLine | ui::kTextCenter | ui::kTextVCenter);
    ASSERT_EQ(probe.texts().size(), 3u);
    EXPECT_EQ(probe.texts()[0].drawn().left(), 100);
    EXPECT_EQ(probe.texts()[0].drawn().top(), 10);
    EXPECT_EQ(probe.texts()[1].drawn().right(), 299);
    EXPECT_EQ(probe.texts()[2].drawn().left(), 100 + (200 - wide) / 2);
    EXPECT_EQ(probe.texts()[2].drawn().center().y(), box.center().y());
}

}  // namespace
}  // namespace vexmo::textfit
