// The colour palette: a press on the colours takes the painted colour, the frame gives nothing,
// OK and Enter store the colour into the level, close and Escape store nothing.
#include <functional>

#include "DialogFixture.h"
#include "performance/CColorPaletteDlg.h"
#include "ui/CStaticText.h"

namespace vexmo::testing {
namespace {

using platform::test::TestWindow;

// kStart is the colour that SetUp puts at level 3. A test that ends with level 3 still holding it
// shows that nothing was stored.
constexpr Colour kStart = 0x123456;

class ColorPalette : public DialogTest {
protected:
    // Every level is filled with 0x010101 first, and then kStart goes into level 3. A store into
    // the wrong level would then show up as a changed neighbour, which the first test checks on
    // level 2.
    void SetUp() override {
        DialogTest::SetUp();
        profile.dpiLevelIndication.fill(0x010101);
        profile.dpiLevelIndication[3] = kStart;
    }

    // The dialog lives in the fixture member rather than a local. The callback registered for the
    // modal window named "CColorPaletteDlg" captures by reference and dereferences it while
    // DoModal is still running. The result returned is DoModal's, which the tests compare with kOk
    // or kCancel.
    int Run(int level, std::function<void(TestWindow&, CColorPaletteDlg&)> action) {
        dialog = std::make_unique<CColorPaletteDlg>(language, profile, level);
        services.onModal("CColorPaletteDlg", [&](TestWindow& w) { action(w, *dialog); });
        return dialog->DoModal(nullptr);
    }

    // The colour the window shows at a point, as a profile colour.
    static Colour Shown(TestWindow& w, int x, int y) {
        // The pixel is read back from the test window and repacked with makeColour, so that it
        // compares directly with workingColour() and the stored profile value.
        const QRgb p = w.pixel(x, y);
        return makeColour(qRed(p), qGreen(p), qBlue(p));
    }
    // Reads the labels of controls 2011, 2012 and 2013 in that order. ValuesOf builds the matching
    // decimal red, green and blue texts, so the two vectors are equal when the labels show a
    // colour's channels.
    static std::vector<Text> Values(const CColorPaletteDlg& d) {
        std::vector<Text> texts;
        for (int id : {2011, 2012, 2013})
            texts.push_back(static_cast<ui::CStaticText*>(d.FindControl(id))->label());
        return texts;
    }
    static std::vector<Text> ValuesOf(Colour c) {
        return {formatDec(redOf(c)), formatDec(greenOf(c)), formatDec(blueOf(c))};
    }

    ProfileRecord profile;
    std::unique_ptr<CColorPaletteDlg> dialog;
};

TEST_F(ColorPalette, APressOnTheColoursTakesThePaintedColourAndOkStoresIt) {
    // The same design points are tried at three scales through ui::Scaled, so a pick area that is
    // mispositioned at one scale fails under that SCOPED_TRACE.
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        SetScale(scale);
        // This reset is needed because the previous iteration's OK stored the picked colour into
        // level 3.
        profile.dpiLevelIndication[3] = kStart;
        Colour picked = 0;
        const int result = Run(3, [&](TestWindow& w, CColorPaletteDlg& d) {
            EXPECT_EQ(Values(d), ValuesOf(kStart));
            const int px = ui::Scaled(270);  // preview square
            const int py = ui::Scaled(240);
            EXPECT_EQ(Shown(w, px, py), kStart);
            // Left area, then the right area: the later press wins.
            for (auto [x, y] : {std::pair{100, 120}, std::pair{400, 60}}) {
                const int sx = ui::Scaled(x), sy = ui::Scaled(y);
                // The expectation is the colour actually painted under the point, read before the
                // click, not a colour the test computes itself.
                picked = Shown(w, sx, sy);
                w.click(sx, sy);
                EXPECT_EQ(d.workingColour(), picked);
            }
            // If the picks had landed on kStart, the later checks on the labels, the preview and
            // the stored value could pass without anything having changed.
            EXPECT_NE(picked, kStart);
            EXPECT_EQ(Values(d), ValuesOf(picked));
            EXPECT_EQ(Shown(w, px, py), picked);               // the preview follows
            EXPECT_EQ(w.systemMoves(), 0);                     // picking does not drag the window
            EXPECT_EQ(profile.dpiLevelIndication[3], kStart);  // nothing stored before OK
            // The design point 420,244 is the one the other tests also use to end with OK.
            w.clickDesign(420, 244);
        });
        EXPECT_EQ(result, CColorPaletteDlg::kOk);
        EXPECT_EQ(profile.dpiLevelIndication[3], picked);
        // Level 2 keeps SetUp's fill, so OK writes only the level the dialog was opened for.
        EXPECT_EQ(profile.dpiLevelIndication[2], 0x010101u);
    }
}

TEST_F(ColorPalette, TheGreyRampGivesExactGreys) {
    Run(3, [](TestWindow& w, CColorPaletteDlg& d) {
        // The fixture's SetUp leaves the scale at 1.0, so this raw point is also the design point.
        w.click(460, 180);
        const Colour c = d.workingColour();
        EXPECT_EQ(redOf(c), greenOf(c));
        EXPECT_EQ(greenOf(c), blueOf(c));
        EXPECT_GT(redOf(c), 200);
        w.pressKey(kVkReturn);  // Enter is OK
    });
    EXPECT_EQ(redOf(profile.dpiLevelIndication[3]), greenOf(profile.dpiLevelIndication[3]));
    EXPECT_NE(profile.dpiLevelIndication[3], kStart);
}

TEST_F(ColorPalette, ClicksOnTheFrameChangeNothing) {
    Run(3, [](TestWindow& w, CColorPaletteDlg& d) {
        // Just outside each edge of the two pick areas, and between them.
        const std::pair<int, int> frame[] = {{17, 100},  {222, 100}, {100, 25},
                                             {100, 270}, {243, 100}, {473, 100},
                                             {300, 25},  {300, 190}, {233, 150}};
        for (auto [x, y] : frame) {
            EXPECT_EQ(Shown(w, x, y), CColorPaletteDlg::kFrameColour) << x << "," << y;
            w.click(x, y);
            EXPECT_EQ(d.workingColour(), kStart) << x << "," << y;
        }
        w.clickDesign(420, 244);
    });
    EXPECT_EQ(profile.dpiLevelIndication[3], kStart);
}

TEST_F(ColorPalette, CloseStoresNothingAndEscapeIsIgnored) {
    const int result = Run(3, [](TestWindow& w, CColorPaletteDlg&) {
        // A colour is picked first, so the unchanged profile at the end shows that close discards
        // a real change. Escape must leave the window open.
        w.click(100, 120);
        w.pressKey(kVkEscape);
        EXPECT_TRUE(w.visible());
        w.clickDesign(487, 13);  // close
    });
    EXPECT_EQ(result, CColorPaletteDlg::kCancel);
    EXPECT_EQ(profile.dpiLevelIndication[3], kStart);
}

TEST_F(ColorPalette, IsListedAsAnOpenDialogWhileItRuns) {
    const int result = Run(3, [&](TestWindow& w, CColorPaletteDlg& d) {
        // An ASSERT here ends only the lambda, not the test.
        ASSERT_EQ(ui::OpenDialogs().size(), 1u);
        EXPECT_EQ(ui::OpenDialogs().at(0), &d);
        w.click(100, 120);
        // After CloseAll the DoModal above returns kCancel, and the list is already empty inside
        // the callback.
        ui::OpenDialogs().CloseAll();  // the program ends
        EXPECT_EQ(ui::OpenDialogs().size(), 0u);
    });
    EXPECT_EQ(result, CColorPaletteDlg::kCancel);
    EXPECT_EQ(profile.dpiLevelIndication[3], kStart);
    // Ended by its own buttons it leaves the list as well.
    Run(3, [&](TestWindow& w, CColorPaletteDlg&) {
        EXPECT_EQ(ui::OpenDialogs().size(), 1u);
        w.clickDesign(420, 244);
    });
    EXPECT_EQ(ui::OpenDialogs().size(), 0u);
}

TEST_F(ColorPalette, ALevelOutsideTheProfileStoresNothing) {
    // The whole record is copied, so the comparison below covers every field. With level 8, even
    // OK gives kCancel and the profile stays unchanged.
    const ProfileRecord before = profile;
    const int result = Run(8, [](TestWindow& w, CColorPaletteDlg&) {
        w.click(100, 120);
        w.clickDesign(420, 244);
    });
    EXPECT_EQ(result, CColorPaletteDlg::kCancel);
    EXPECT_EQ(profile, before);
}

}  // namespace
}  // namespace vexmo::testing
