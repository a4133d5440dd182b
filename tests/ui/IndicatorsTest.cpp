// Sliders, gauges, scroll bars, lists, the battery and images: their geometry and their notices.
#include <QFontMetrics>
#include <memory>

#include "UiFixture.h"
#include "macros/MacroActionRows.h"
#include "ui/CBattery.h"
#include "ui/CDPIValueShowControl.h"
#include "ui/CEditShowList.h"
#include "ui/CImageShowList.h"
#include "ui/CSliderControl.h"
#include "ui/CStaticImage.h"
#include "ui/CVScrollBar.h"
#include "ui/ListRows.h"
#include "ui/RunLengthImage.h"
#include "ui/UiText.h"

namespace vexmo::ui::testing {
namespace {

class Indicators : public UiTest {};

// A slider whose three stops lie over a 100-pixel track from x = 16.
CSliderControl* OpenSlider(UiTest& t, RecordingDialog& d) {
    // Each test that opens a slider first makes the thumb image with MakeImage, because
    // LoadThumbImage reads it from disk inside the creation callback.
    CSliderControl* slider = nullptr;
    // The callback captures slider by reference and runs only inside d.Create below, so the
    // pointer is filled in before it is returned; it must be set before Create is called.
    d.create = [&](RecordingDialog& dlg, const Rect&) {
        // With the 13-pixel thumb image, the three stops come out at 16, 66 and 116. The first
        // test checks these values.
        slider =
            dlg.AddControl(0, std::make_unique<CSliderControl>(&dlg, 2021, Rect{10, 10, 123, 23}, 3,
                                                               6, 7, u"", true, true, false));
        slider->LoadThumbImage("skins/Slider_Circle.png");
    };
    // The dialog's size is set before Create, because Create opens the window at that size.
    d.SetSize(200, 50);
    d.Create(nullptr);
    return slider;
}

TEST_F(Indicators, SliderStopsAndTheNearestStopWithHalfwayGoingUp) {
    MakeImage("skins/Slider_Circle.png", 13, 13, Qt::white);
    CSliderControl* slider = OpenSlider(*this, dialog);
    EXPECT_EQ(slider->stops(), (std::vector<int>{16, 66, 116}));
    // Midpoints are 41 between 16 and 66 and 91 between 66 and 116. 40 picks stop 0 and 41 picks
    // stop 1, so a tie goes to the higher stop. x = 0 and x = 500 clamp to the end stops.
    const std::pair<int, int> cases[] = {{0, 0}, {40, 0}, {41, 1}, {90, 1}, {91, 2}, {500, 2}};
    for (const auto& [x, stop] : cases)
        EXPECT_EQ(slider->NearestStop(x), stop) << x;
    host().click(41, 15);  // exactly halfway between stops 0 and 1
    EXPECT_EQ(slider->value(), 1);
    // The thumb is centred on stop 66 with its 13-pixel image: 66 - 6 = 60 and 60 + 13 = 73. Rect
    // takes left, top, right, bottom.
    EXPECT_EQ(slider->thumbRect(), (Rect{60, 10, 73, 23}));
    // A click's notice carries 0 in its second field, not the new value.
    EXPECT_EQ(TakeSent().back(), (Sent{2021, 0, kClicked}));
}

TEST_F(Indicators, DraggingPastTheEndStaysOnTheLastStopFlushWithTheEdge) {
    MakeImage("skins/Slider_Circle.png", 13, 13, Qt::white);
    CSliderControl* slider = OpenSlider(*this, dialog);
    // At value 0 the thumb spans 10 to 23, so x = 12 lands on it and the press starts a drag.
    host().mouseMove(12, 15);
    host().leftDown(12, 15);  // on the thumb: drag
    ASSERT_TRUE(slider->dragging());
    // Moves in 17-pixel steps cross every stop, so the value changes several times before the
    // final moves.
    for (int x = 20; x <= 122; x += 17)
        host().mouseMove(x, 15);
    host().mouseMove(122, 15);
    host().mouseMove(190, 15);  // beyond the right edge
    EXPECT_EQ(slider->value(), 2);
    // Stop 116 minus 6 gives x 110. Adding the 13-pixel width puts the right edge at 123, the
    // slider's right side.
    EXPECT_EQ(slider->ThumbDrawRect(), QRect(110, 10, 13, 13));  // right edge at 123
    const std::vector<Sent> sent = TakeSent();
    // During a drag the press notice carries 0 and each value-changed notice carries the new
    // value, here 2.
    EXPECT_EQ(sent.front(), (Sent{2021, 0, kPressed}));
    EXPECT_EQ(sent.back(), (Sent{2021, 2, kValueChanged}));
    host().leftUp(190, 15);
    EXPECT_FALSE(slider->dragging());
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(slider->thumbRect(), (Rect{110, 10, 123, 23}));  // a later press finds the thumb
    EXPECT_TRUE(TakeSent().empty());                           // a release outside sends nothing
}

TEST_F(Indicators, ADragFollowsThePointerBelowTheSlidersBand) {
    MakeImage("skins/Slider_Circle.png", 13, 13, Qt::white);
    CSliderControl* slider = OpenSlider(*this, dialog);
    host().mouseMove(12, 15);
    host().leftDown(12, 15);
    ASSERT_TRUE(slider->dragging());
    // Only the x coordinate matters while dragging: 70 is nearest to stop 66, so the value is 1.
    host().mouseMove(70, 40);  // right of the middle stop, well below the 13-pixel band
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(TakeSent().back(), (Sent{2021, 1, kValueChanged}));
    host().leftUp(70, 40);
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(Indicators, APressBesideTheThumbDoesNotDragButItsReleaseMovesTheThumb) {
    MakeImage("skins/Slider_Circle.png", 13, 13, Qt::white);
    CSliderControl* slider = OpenSlider(*this, dialog);
    // x = 100 is outside the thumb (10 to 23 at value 0), so the press does not start a drag.
    host().mouseMove(100, 15);
    host().leftDown(100, 15);
    EXPECT_FALSE(slider->dragging());
    host().mouseMove(110, 15);
    // Moving without a drag leaves the value alone.
    EXPECT_EQ(slider->value(), 0);
    host().leftUp(110, 15);
    // The release jumps to the stop nearest the release point, 110, which is stop 116.
    EXPECT_EQ(slider->value(), 2);
}

TEST_F(Indicators, BatteryFillFromTheLevel) {
    struct Case {
        double scale;
        int level;
        // Client y of the top of the fill, for a battery laid out at design (80, 433, 30, 61) and
        // scaled.
        int top;  // client y of the fill for a battery at design (80, 433, 30, 61)
    };
    // Levels 0 and 1 give the same top at every scale. The 2.0 tops are exactly double the 1.0
    // ones (880 = 2 x 440, 978 = 2 x 489). At 1.5, level 100 gives 659, not 1.5 x 440 = 660.
    const Case cases[] = {{1.0, 100, 440}, {1.0, 50, 465}, {1.0, 1, 489}, {1.0, 0, 489},
                          {2.0, 100, 880}, {2.0, 1, 978},  {2.0, 0, 978}, {1.5, 100, 659},
                          {1.5, 1, 733},   {1.5, 97, 663}};  // 662 leaves an odd 79: one lower
    for (const Case& c : cases) {
        SetScale(c.scale);
        CBattery battery(nullptr, Rect::fromDesign(80, 433, 30, 61, c.scale), u"", true, true);
        EXPECT_EQ(battery.FillTop(c.level), c.top) << c.scale << " " << c.level;
        // A battery never reacts to the mouse, at any scale or level.
        EXPECT_FALSE(battery.interactive());
    }
}

TEST_F(Indicators, BatteryDrawsTheFullImageOnlyBelowTheFillTop) {
    MakeImage("skins/battery_full.png", 30, 61, Qt::green);
    MakeImage("skins/battery_empty.png", 30, 61, Qt::darkGray);
    CBattery* battery = nullptr;
    Open(200, 100, [&](RecordingDialog& d, const Rect&) {
        // The battery rect is 30 x 61 at (10, 10), the same size as both images, so image rows map
        // one to one onto client rows.
        battery =
            d.AddControl(0, std::make_unique<CBattery>(&d, Rect{10, 10, 40, 71}, u"", true, true));
        // Only the full and empty images exist. The two charging images are missing on purpose.
        battery->LoadImages("skins/battery_full.png", "skins/battery_empty.png",
                            "skins/missing.png", "skins/missing.png");
    });
    battery->SetLevel(1);
    dialog.invalidate();
    // At level 1 the fill starts at y 66. Row 65 still shows the empty image and row 66 the full
    // one.
    EXPECT_EQ(host().pixel(20, 65), QColor(Qt::darkGray).rgb());
    EXPECT_EQ(host().pixel(20, 66), QColor(Qt::green).rgb());  // one unit of fill
    // Switching to charging stops the level fill from being drawn. With the charging images
    // missing, only the empty image shows.
    battery->SetMode(CBattery::Mode::Charging);  // missing images draw nothing: the empty cell
    dialog.invalidate();
    EXPECT_EQ(host().pixel(20, 66), QColor(Qt::darkGray).rgb());
    // The animation steps through 25, 50, 75 and 100 and then wraps back to 25. The first advance
    // after switching to charging lands on 50.
    for (int step : {50, 75, 100, 25}) {
        battery->AdvanceAnimation();
        EXPECT_EQ(battery->animationStep(), step);
    }
}

TEST_F(Indicators, ChargingAnimationKeepsTheWholeCasing) {
    MakeImage("skins/battery_empty.png", 30, 61, Qt::darkGray);
    MakeImage("skins/battery_charging.png", 30, 61, Qt::yellow);
    // The bolt is fully transparent, so drawing it on top changes none of the sampled pixels.
    QImage lightning(30, 61, QImage::Format_ARGB32);
    lightning.fill(Qt::transparent);
    ASSERT_TRUE(lightning.save(QString::fromStdString(Env().appDirectory + "skins/bolt.png")));
    CBattery* battery = nullptr;
    Open(200, 100, [&](RecordingDialog& d, const Rect&) {
        battery =
            d.AddControl(0, std::make_unique<CBattery>(&d, Rect{10, 10, 40, 71}, u"", true, true));
        battery->LoadImages("skins/missing.png", "skins/battery_empty.png",
                            "skins/battery_charging.png", "skins/bolt.png");
    });
    battery->SetMode(CBattery::Mode::Charging);
    for (int step : {25, 50, 75, 100}) {
        // The fill top for an animation step is computed as if the step were a battery level.
        battery->SetAnimationStep(step);
        dialog.invalidate();
        const int top = battery->FillTop(step);
        // y 11 lies in the casing's first rows. The empty image must still show there at every
        // step, above the charging fill.
        EXPECT_EQ(host().pixel(20, 11), QColor(Qt::darkGray).rgb()) << step;  // casing's top
        EXPECT_EQ(host().pixel(20, top - 1), QColor(Qt::darkGray).rgb()) << step;
        EXPECT_EQ(host().pixel(20, top), QColor(Qt::yellow).rgb()) << step;
        EXPECT_EQ(host().pixel(20, 70), QColor(Qt::yellow).rgb()) << step;
    }
}

TEST_F(Indicators, ScrollThumbGeometry) {
    struct Case {
        int position, page, total;
        Rect thumb;
    };
    // Bar 18 x 271 at (169, 53): arrows of 20, track 73 .. 304 (231 long).
    const Case cases[] = {
        {0, 13, 0, {169, 73, 187, 304}},      // nothing to scroll: the whole track
        {0, 13, 10, {169, 73, 187, 304}},     // page larger than total: clipped to the track
        {0, 13, 26, {169, 73, 187, 189}},     // half
        {13, 13, 26, {169, 189, 187, 304}},   // second half
        {5, 13, 100, {169, 85, 187, 115}},    // 11.55 -> 12, 30.03 -> 30
        {99, 13, 100, {169, 302, 187, 304}},  // cut at the track bottom
    };
    // The bar is built without a parent; thumbRect depends only on the bar's rect and the last
    // SetScrollInfo.
    CVScrollBar bar(nullptr, 2021, Rect{169, 53, 187, 324}, u"", true, true, false);
    for (const Case& c : cases) {
        // Each call replaces position, page and total. The thumb is recomputed from these three
        // values alone.
        bar.SetScrollInfo(c.position, c.page, c.total);
        EXPECT_EQ(bar.thumbRect(), c.thumb) << c.position << "/" << c.page << "/" << c.total;
    }
}

TEST_F(Indicators, ScrollBarReportsTheHitPartAndThumbDrags) {
    CVScrollBar* bar = nullptr;
    Open(400, 400, [&](RecordingDialog& d, const Rect&) {
        bar = d.AddControl(0, std::make_unique<CVScrollBar>(&d, 2021, Rect{169, 53, 187, 324}, u"",
                                                            true, true, false));
    });
    // With page 10 of total 40, the thumb is 231 x 10 / 40 = 57.75, rounded to 58. At position 0
    // it spans 73 to 131.
    bar->SetScrollInfo(0, 10, 40);
    // y 60 is on the up arrow (53 to 73), 320 on the down arrow (304 to 324), 80 on the thumb, and
    // 200 on the track below it. Each press reports the part's number in its pressed notice.
    const std::pair<int, uintptr_t> presses[] = {{60, 6}, {320, 7}, {80, 0}, {200, 9}};
    for (const auto& [y, part] : presses) {
        host().click(175, y);
        const std::vector<Sent> sent = TakeSent();
        // Every click sends exactly two notices: pressed with the part, then clicked with 0.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], (Sent{2021, part, kPressed})) << y;
        EXPECT_EQ(sent[1], (Sent{2021, 0, kClicked}));
    }
    bar->SetScrollInfo(30, 10, 40);
    // At position 30 the thumb sits near the bottom of the track, so y 100 is on the track above
    // it and reports part 8.
    host().click(175, 100);
    EXPECT_EQ(TakeSent()[0], (Sent{2021, 8, kPressed}));
    bar->SetScrollInfo(0, 10, 40);  // thumb 73 .. 131
    // Pressing on the thumb at y 80 starts a drag that maps pointer travel onto positions.
    host().mouseMove(175, 80);
    host().leftDown(175, 80);
    host().mouseMove(175, 80 + 58);  // one thumb length down: position 10
    EXPECT_EQ(bar->position(), 10);
    host().leftUp(175, 80 + 58);
    // A drag sends pressed, value-changed and clicked, all carrying 0. The position itself is read
    // back from the bar.
    const std::vector<Sent> expected = {
        {2021, 0, kPressed}, {2021, 0, kValueChanged}, {2021, 0, kClicked}};
    EXPECT_EQ(TakeSent(), expected);
}

TEST(ListRows, VisibleRowsAndTheFirstVisibleRow) {
    UiEnvironment env;
    SetEnv(env);
    // A row counts once half of it is visible: 9 pixels give 0 rows and 10 pixels give 1.
    EXPECT_EQ(VisibleRowsFor(269), 13);  // the macro lists: (269 + 10) / 20
    EXPECT_EQ(VisibleRowsFor(9), 0);
    EXPECT_EQ(VisibleRowsFor(10), 1);
    env.uiScale = 1.5;
    SetEnv(env);
    // At 1.5 the row height is 30 and the half-row allowance is 15.
    EXPECT_EQ(VisibleRowsFor(403), 13);  // (403 + 15) / 30
    env.uiScale = 2.0;
    SetEnv(env);
    // At 2.0 the sum is (538 + 20) / 40 = 13.95, which gives 13 rows.
    EXPECT_EQ(VisibleRowsFor(538), 13);
    struct Case {
        int selected, first, visible, total, expected;
    };
    // Reading the cases: selected 20 from first 0 scrolls until it is the last visible row (20 -
    // 13 + 1 = 8). Selected 5 is already visible, so first stays 0. Selected 29 gives 30 - 13 =
    // 17. Selected 3 above first 10 leaves 10. A total of 12 fits in 13 rows and gives 0. First 25
    // is pulled back to total minus visible, 17.
    const Case cases[] = {{20, 0, 13, 30, 8},  {5, 0, 13, 30, 0},  {29, 0, 13, 30, 17},
                          {3, 10, 13, 30, 10}, {2, 10, 13, 12, 0}, {20, 25, 13, 30, 17}};
    for (const Case& c : cases) {
        EXPECT_EQ(FirstVisibleFor(c.selected, c.first, c.visible, c.total), c.expected)
            << c.selected << " " << c.first;
    }
    // The default environment is restored so later tests see uiScale 1.0 again.
    SetEnv(UiEnvironment{});
}

// Three rows: folder F (open) with macro x inside, then macro B.
class FakeTree : public MacroTreeView {
public:
    // Closing the folder hides macro x, so B moves up to row 1.
    int RowCount() const override { return folderOpen ? 3 : 2; }
    Row RowAt(int row) const override {
        // The leading number is 1 for the macro inside the folder and 0 for top-level rows. The
        // last field reports whether the folder is open.
        if (row == 0) return {0, u"F", true, folderOpen};
        if (row == 1 && folderOpen) return {1, u"x", false, false};
        return {0, u"B", false, false};
    }
    int SelectedRow() const override { return selected; }
    void SelectRow(int row) override { selected = row; }
    // Every toggled row is recorded, but only row 0 is a folder whose state changes.
    void ToggleOpen(int row) override {
        toggled.push_back(row);
        if (row == 0) folderOpen = !folderOpen;
    }
    bool folderOpen = true;
    int selected = -1;
    std::vector<int> toggled;
};

TEST_F(Indicators, TreeListSelectsTogglesFoldersAndReportsClicks) {
    MakeImage("skins/foldr_open.png", 12, 12, Qt::yellow);
    MakeImage("skins/foldr_close.png", 12, 12, Qt::yellow);
    FakeTree tree;
    CEditShowList* list = nullptr;
    Open(300, 300, [&](RecordingDialog& d, const Rect&) {
        // The list takes no id. Its notices below carry 2015.
        list = d.AddControl(0, std::make_unique<CEditShowList>(&d, Rect{25, 54, 168, 323}, &tree,
                                                               true, true, false));
        list->LoadFolderImages("skins/foldr_open.png", "skins/foldr_close.png");
    });
    // The list is 323 - 54 = 269 pixels high, which gives 13 rows of 20.
    EXPECT_EQ(list->VisibleRows(), 13);
    // An offset of 45 pixels falls in the third 20-pixel row.
    host().click(100, 54 + 45);  // third row: B
    EXPECT_EQ(tree.selected, 2);
    EXPECT_TRUE(tree.toggled.empty());
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{2015, 0, kClicked}}));
    // x 30 lies over the folder icon at the row's left, so the click both selects the folder and
    // toggles it closed.
    host().click(30, 54 + 5);  // on the folder's icon: selects and closes it
    EXPECT_EQ(tree.selected, 0);
    EXPECT_EQ(tree.toggled, (std::vector<int>{0}));
    // With the folder closed only two rows remain. An offset of 100 is row 5, past them, so the
    // selection is cleared.
    host().click(100, 54 + 100);  // below the last row: nothing selected
    EXPECT_EQ(tree.selected, -1);
    // The notice from the click below the rows is discarded here so the double-click's notices are
    // checked on their own.
    TakeSent();
    // A double-click toggles the row it hits even when it is a macro. It sends clicked,
    // double-clicked and a further clicked.
    host().doubleClick(100, 54 + 25);  // row 1 (B now)
    EXPECT_EQ(tree.toggled, (std::vector<int>{0, 1}));
    EXPECT_EQ(
        TakeSent(),
        (std::vector<Sent>{{2015, 0, kClicked}, {2015, 0, kDoubleClicked}, {2015, 0, kClicked}}));
    // A right click selects the row under it and sends a single notice.
    host().rightClick(90, 54 + 5);
    const std::vector<Sent> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].lparam, kRightClicked);
    // For a right click the second field carries the address of the click point in client
    // coordinates.
    EXPECT_EQ(*reinterpret_cast<const QPoint*>(sent[0].wparam), QPoint(90, 59));
    EXPECT_EQ(tree.selected, 0);
}

TEST_F(Indicators, ActionListTextsAndAPressBelowTheLastRowChangesNothing) {
    MacroRecord macro;
    macro.InsertAction(0, MacroAction::key(0x41, false));
    macro.InsertAction(1, MacroAction::delay(5000));
    // The last bytes of these actions are read as signed: 0xFB is -5 and appears as Move Left 5,
    // and 0x80 is -128 and appears as Wheel Up 128.
    macro.InsertAction(2, MacroAction{0xE5, 0, 0, 0xFB});
    macro.InsertAction(3, MacroAction{0xE6, 0x80, 0, 3});
    macro.InsertAction(4, MacroAction{0xE7, 0, 0, 0x80});
    macro.InsertAction(5, MacroAction{0xE7, 0, 0, 2});
    macro.InsertAction(6, MacroAction{0x01, 0, 1, 0});
    // The name lookup knows only 0x41, so key A is the only key named. Every other key code shows
    // as ?.
    MacroActionRows rows([](uint8_t code) { return code == 0x41 ? Text(u"A") : Text(u"?"); });
    rows.SetMacro(&macro);
    CImageShowList* list = nullptr;
    Open(400, 400, [&](RecordingDialog& d, const Rect&) {
        list = d.AddControl(
            0, std::make_unique<CImageShowList>(&d, Rect{190, 54, 333, 323}, true, true, false));
    });
    list->SetRows(&rows);
    const Text expected[] = {u"A",           u"5000ms",       u"Move Left 5",
                             u"Move Down 3", u"Wheel Up 128", u"Wheel Down 2",
                             u"256ms"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rows.RowAt(i).text, expected[i]) << i;
    // An offset of 25 falls in the second row, index 1.
    host().click(200, 54 + 25);
    EXPECT_EQ(list->selected(), 1);
    // An offset of 145 falls in row 7, past the last action, so the selection stays at 1.
    host().click(200, 54 + 7 * 20 + 5);  // below the seventh row
    EXPECT_EQ(list->selected(), 1);
}

TEST_F(Indicators, GaugeFillsFromTheBottom) {
    MakeImage("skins/mouse/dpi_bar_1.png", 7, 132, Qt::darkGray);
    MakeImage("skins/mouse/dpi_bar_2.png", 7, 132, Qt::red);
    CDPIValueShowControl* gauge = nullptr;
    Open(100, 200, [&](RecordingDialog& d, const Rect&) {
        gauge = d.AddControl(0, std::make_unique<CDPIValueShowControl>(
                                    &d, 3300, Rect{10, 10, 17, 142}, u"", true, true, false));
        gauge->LoadImages("skins/mouse/dpi_bar_1.png", "skins/mouse/dpi_bar_2.png");
    });
    gauge->SetMaximum(4);
    gauge->SetValue(1);  // half of 132
    EXPECT_EQ(gauge->FillHeight(), 66);
    dialog.invalidate();
    // The fill of 66 rises from the bottom at 142, so it begins at y 76. Row 75 still shows the
    // empty bar.
    EXPECT_EQ(host().pixel(12, 75), QColor(Qt::darkGray).rgb());
    EXPECT_EQ(host().pixel(12, 76), QColor(Qt::red).rgb());
    gauge->SetMaximum(0);  // no steps known yet: no fill, no division by zero
    EXPECT_EQ(gauge->FillHeight(), 0);
    host().click(12, 20);
    // A click sends pressed and then clicked, both carrying 0.
    EXPECT_EQ(TakeSent(), (std::vector<Sent>{{3300, 0, kPressed}, {3300, 0, kClicked}}));
}

TEST_F(Indicators, DoubleDensityImagesKeepTheirDesignSizeAndMissingOnesDrawNothing) {
    MakeImage("skins/mouse/mouse_nr.png", 20, 10, Qt::blue);
    // The @2x file has different colours, so the test can tell which of the two files was loaded.
    MakeImage("skins/mouse/mouse_nr@2x.png", 40, 20, Qt::green);
    SkinImage plain = LoadSkinImage("skins/mouse/mouse_nr.png");
    EXPECT_EQ(plain.pixels().pixel(0, 0), QColor(Qt::blue).rgb());
    SetScale(2.0);
    SkinImage dense = LoadSkinImage("skins/mouse/mouse_nr.png");
    // At scale 2.0 the @2x file is used. The image reports its design size, 20 x 10, while holding
    // 40 x 20 pixels at ratio 1.0.
    EXPECT_EQ(dense.size(), QSize(20, 10));
    EXPECT_EQ(dense.pixels().size(), QSize(40, 20));
    EXPECT_EQ(dense.pixels().pixel(0, 0), QColor(Qt::green).rgb());
    EXPECT_EQ(dense.pixels().devicePixelRatio(), 1.0);
    // No file was made for menu_nr.png, so loading fails.
    EXPECT_FALSE(LoadSkinImage("skins/menu_nr.png").ok());
    // No resource has id 99999, so loading it yields nothing.
    EXPECT_FALSE(LoadResourceImage(99999).has_value());

    CStaticImage* missing = nullptr;
    Open(100, 100, [&](RecordingDialog& d, const Rect&) {
        missing = d.AddControl(
            0, std::make_unique<CStaticImage>(&d, 3400, Rect{0, 0, 50, 50}, u"", true, true));
        missing->LoadImage("skins/menu_nr.png");
    });
    EXPECT_FALSE(missing->image().ok());
    // A control with a failed image paints nothing: a pixel inside it equals one far outside it.
    EXPECT_EQ(host().pixel(10, 10), host().pixel(80, 80));  // only the base colour
}

TEST_F(Indicators, AnOverlayStoredAsItsVisiblePartKnowsWhereItSits) {
    const auto save = [](const std::string& path, QSize size, QPoint offset) {
        QImage part(size, QImage::Format_ARGB32);
        part.fill(Qt::red);
        // The offset is written into the saved PNG, so it comes back from disk as the picture's
        // placement.
        part.setOffset(offset);
        ASSERT_TRUE(part.save(QString::fromStdString(Env().appDirectory + path)));
    };
    save("skins/mouse/number2.png", {30, 40}, {50, 7});
    // The 2x copy stores twice the offset. It must still report the 1x origin (50, 7).
    save("skins/mouse/number2@2x.png", {60, 80}, {100, 14});
    save("skins/mouse/number3.png", {30, 40}, {});
    for (const double scale : {1.0, 2.0}) {
        SetScale(scale);
        // Pruning first clears entries that nothing holds, so the count below measures this load
        // alone.
        PruneSharedImages();
        const size_t shared = SharedImageCount();
        const SkinImage part = LoadSkinPicture("skins/mouse/number2.png");
        EXPECT_EQ(part.size(), QSize(30, 40)) << scale;
        EXPECT_EQ(part.origin(), QPoint(50, 7)) << scale;  // in 1x pixels at either density
        EXPECT_EQ(part.pixels().width(), 30 * static_cast<int>(scale));
        EXPECT_EQ(SharedImageCount(), shared) << scale;  // shown alone: not kept once dropped
        EXPECT_EQ(LoadSkinImage("skins/mouse/number3.png").origin(), QPoint()) << scale;
    }
    // A default SkinImage has a null origin.
    EXPECT_EQ(SkinImage().origin(), QPoint());
}

TEST_F(Indicators, BackgroundImageGivesTrimAverageColourAndABufferOfTheWindowSize) {
    // Only even columns are coloured: 0, 2, and so on up to 1126, which is 564 of the 1127
    // columns.
    QImage half(1127, 740, QImage::Format_ARGB32);
    half.fill(QColor(0, 0, 0));
    for (int y = 0; y < 740; ++y) {
        for (int x = 0; x < 1127; x += 2)
            half.setPixel(x, y, qRgb(200, 100, 50));
    }
    ASSERT_TRUE(half.save(QString::fromStdString(Env().appDirectory + "skins/bg.png")));
    for (double scale : {1.0, 2.0}) {
        SetScale(scale);
        RecordingDialog d;
        // The window is the picture size times the scale, which leaves no trim.
        d.SetSize(static_cast<int>(1127 * scale), static_cast<int>(740 * scale));
        ASSERT_TRUE(d.LoadBackgroundFromFile("skins/bg.png"));
        EXPECT_EQ(d.trim(), 0) << scale;
        EXPECT_EQ(d.backgroundBuffer().size(), QSize(1127, 740) * scale);
        // 564 of 1127 columns coloured: sums divided by the pixel count.
        EXPECT_EQ(d.baseColor(), makeColour(200 * 564 / 1127, 100 * 564 / 1127, 50 * 564 / 1127));
    }
    SetScale(1.0);
    RecordingDialog small;
    // This window is larger than the picture. The trim comes out at 100 and the buffer at 1127 -
    // 100 by 740 - 100.
    small.SetSize(2000, 800);
    ASSERT_TRUE(small.LoadBackgroundFromFile("skins/bg.png"));
    EXPECT_EQ(small.trim(), 100);
    EXPECT_EQ(small.backgroundBuffer().size(), QSize(1027, 640));
    // A missing file and an unknown resource id both make loading fail.
    EXPECT_FALSE(small.LoadBackgroundFromFile("skins/none.png"));
    EXPECT_FALSE(small.LoadBackgroundFromResource(99999));
}

}  // namespace
}  // namespace vexmo::ui::testing

namespace vexmo::ui::testing {
namespace {

TEST_F(Indicators, FrameBitmapsComposeTransparentPixelsOverBlack) {
    QImage image(4, 2, QImage::Format_ARGB32);
    // A fully transparent red composes over black to pure black, as pixel (0, 0) shows.
    image.fill(QColor(255, 0, 0, 0));
    image.setPixelColor(1, 0, QColor(200, 100, 50, 255));
    image.setPixelColor(2, 0, QColor(200, 100, 50, 128));
    // PNG data is written under a .bmp name. The loader reads it as a picture all the same.
    ASSERT_TRUE(
        image.save(QString::fromStdString(Env().appDirectory + "skins/Frame_common.bmp"), "PNG"));
    PruneSharedImages();
    const size_t shared = SharedImageCount();
    const SkinImage bitmap = LoadSkinBitmap("skins/Frame_common.bmp");
    ASSERT_TRUE(bitmap.ok());
    EXPECT_EQ(bitmap.size(), QSize(4, 2));
    // Composing over black removes the alpha channel.
    EXPECT_FALSE(bitmap.pixels().hasAlphaChannel());
    // The transparent pixel is black and the opaque one is unchanged.
    EXPECT_EQ(bitmap.pixels().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bitmap.pixels().pixel(1, 0), qRgb(200, 100, 50));
    // The same as painting the picture over black.
    QImage overBlack(image.size(), QImage::Format_RGB32);
    overBlack.fill(Qt::black);
    QPainter(&overBlack).drawImage(0, 0, image);
    EXPECT_EQ(bitmap.pixels().pixel(2, 0), overBlack.pixel(2, 0));
    // A frame is shown by one dialog at a time: not kept among the shared copies.
    EXPECT_EQ(SharedImageCount(), shared);
}

TEST_F(Indicators, ControlsShowingOneSkinShareItsPixelsUntilNoneUsesThem) {
    MakeImage("skins/shared.png", 20, 10, Qt::red);
    // Pruning first means only entries still held remain, so the count below isolates this test's
    // images.
    PruneSharedImages();
    const size_t before = SharedImageCount();
    SkinImage a = LoadSkinImage("skins/shared.png");
    SkinImage b = LoadSkinImage("skins/shared.png");
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.pixels().constBits(), b.pixels().constBits());  // one decoded copy
    EXPECT_EQ(SharedImageCount(), before + 1);
    EXPECT_FALSE(LoadSkinImage("skins/missing.png").ok());
    EXPECT_EQ(SharedImageCount(), before + 1);  // failures are not kept
    // Pruning drops only entries no SkinImage holds. Here a and b still hold theirs.
    PruneSharedImages();
    EXPECT_EQ(SharedImageCount(), before + 1);  // still in use
    // A rewritten file is decoded again.
    QImage blue(30, 10, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // The rewritten file differs in size and colour, so the width and colour checks below show it
    // was decoded again.
    ASSERT_TRUE(blue.save(QString::fromStdString(Env().appDirectory + "skins/shared.png")));
    const SkinImage c = LoadSkinImage("skins/shared.png");
    EXPECT_EQ(c.width(), 30);
    EXPECT_EQ(c.pixels().pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_EQ(a.pixels().pixel(0, 0), QColor(Qt::red).rgb());  // its holders keep theirs
    a.release();
    b.release();
    PruneSharedImages();
    EXPECT_EQ(SharedImageCount(), before + 1);  // c still uses its copy
    // A large picture is used once: not kept.
    MakeImage("skins/large.png", 400, 400, Qt::green);
    const SkinImage large = LoadSkinImage("skins/large.png");
    EXPECT_TRUE(large.ok());
    EXPECT_EQ(SharedImageCount(), before + 1);
}

// A background-like picture: a vertical gradient, a band of short runs and single marked pixels.
QImage RunsPicture(bool translucentCorner) {
    QImage picture(203, 71, QImage::Format_ARGB32_Premultiplied);
    // The red level changes every 4 rows (y / 4), so each row is a single colour run across its
    // width.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(20 + y / 4, 20, 24));
    // In rows 30 to 39 the red level x % 7 * 30 changes at every column from 50 to 149, giving 100
    // runs of one pixel each.
    for (int y = 30; y < 40; ++y)
        for (int x = 50; x < 150; ++x)
            picture.setPixel(x, y, qRgb(x % 7 * 30, y, 90));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(202, 70, qRgb(0, 255, 0));
    // A fully transparent pixel checks that alpha survives the run encoding.
    if (translucentCorner) picture.setPixel(3, 3, qRgba(0, 0, 0, 0));
    return picture;
}

TEST(RunLengthImages, KeepTheRunsOfEachRowAndGiveThePictureBackUnchanged) {
    vexmo::testing::EnsureQtApp();
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        const QImage picture = RunsPicture(translucent);
        const RunLengthImage runs(picture);
        // The encoding must return the picture pixel for pixel, including the transparent corner.
        EXPECT_EQ(runs.size(), picture.size());
        EXPECT_EQ(runs.toImage(), picture);
        // 71 even rows, 10 rows of 100 single pixels that repeat every 7, and the marks.
        EXPECT_LT(runs.runCount(), 71u + 10u * 101u + 6u);
        // The runs must take less than a quarter of the raw pixel bytes.
        EXPECT_LT(runs.byteCount(), static_cast<size_t>(picture.sizeInBytes()) / 4);
    }
    // The same picture in another format is kept the same way.
    const QImage picture = RunsPicture(false);
    // An RGB888 source must give back the same image as the premultiplied original.
    EXPECT_EQ(RunLengthImage(picture.convertToFormat(QImage::Format_RGB888)).toImage(), picture);
    // Both a default-built RunLengthImage and one built from a null QImage are null.
    EXPECT_TRUE(RunLengthImage().isNull());
    EXPECT_TRUE(RunLengthImage(QImage()).isNull());
}

TEST(RunLengthImages, DrawExactlyThePartAsked) {
    vexmo::testing::EnsureQtApp();
    const QImage picture = RunsPicture(false);
    const RunLengthImage runs(picture);
    const QRgb untouched = QColor(Qt::blue).rgb();
    const QRect all(QPoint(0, 0), picture.size());
    // Inside one run, starting and ending inside runs of the busy band, single pixels at the
    // corners, the whole picture, and areas reaching past its edges.
    for (const QRect& area :
         {QRect(10, 5, 20, 3), QRect(53, 28, 61, 9), QRect(0, 0, 1, 1), QRect(202, 70, 1, 1), all,
          QRect(-5, -5, 40, 40), QRect(190, 60, 50, 50), QRect(149, 39, 1, 1)}) {
        SCOPED_TRACE(QString("%1,%2 %3x%4")
                         .arg(area.x())
                         .arg(area.y())
                         .arg(area.width())
                         .arg(area.height())
                         .toStdString());
        QImage canvas(picture.size(), QImage::Format_RGB32);
        // Blue never appears in the picture, so any pixel written outside the asked area shows up
        // as wrong.
        canvas.fill(untouched);
        {
            QPainter painter(&canvas);
            runs.draw(painter, area);
        }
        // Areas reaching past the picture draw only their overlap with it. Everything else must
        // stay blue.
        const QRect drawn = area.intersected(all);
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                wrong +=
                    canvas.pixel(x, y) != (drawn.contains(x, y) ? picture.pixel(x, y) : untouched);
        EXPECT_EQ(wrong, 0);
    }
    // A repaint of two places draws there only, though the area asked covers both and more.
    {
        const QRegion places = QRegion(5, 5, 30, 10) + QRegion(120, 35, 40, 20);
        QImage canvas(picture.size(), QImage::Format_RGB32);
        canvas.fill(untouched);
        {
            QPainter painter(&canvas);
            // The clip covers two small places. draw must respect the painter's clip even though
            // it is asked for the whole picture.
            painter.setClipRegion(places);
            runs.draw(painter, all);
        }
        int wrong = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                wrong += canvas.pixel(x, y) !=
                         (places.contains(QPoint(x, y)) ? picture.pixel(x, y) : untouched);
        EXPECT_EQ(wrong, 0);
    }
    // Translucent pixels are laid over what is beneath, as the picture would be.
    const RunLengthImage translucent(RunsPicture(true));
    QImage canvas(picture.size(), QImage::Format_RGB32);
    canvas.fill(untouched);
    {
        QPainter painter(&canvas);
        // The translucent corner pixel must let the blue beneath show through. Its opaque
        // neighbour must match the picture.
        translucent.draw(painter, QRect(0, 0, 10, 10));
    }
    EXPECT_EQ(canvas.pixel(3, 3), untouched);
    EXPECT_EQ(canvas.pixel(4, 3), picture.pixel(4, 3));
}

TEST(UiFonts, MissingFacesFallBackToInstalledFontsAtPixelHeights) {
    vexmo::testing::EnsureQtApp();
    // The face may not be installed. The font must still have the asked pixel height and be able
    // to draw a CJK character.
    const QFont song = MakeFont(u"\u5B8B\u4F53", 12);
    EXPECT_EQ(song.pixelSize(), 12);
    EXPECT_TRUE(QFontMetrics(song).inFont(QChar(0x4E2D)));  // 中 can be drawn
    const QFont tahoma = MakeFont(u"Tahoma", 32, 600);
    EXPECT_EQ(tahoma.pixelSize(), 32);
    // Weight 600 maps to QFont::DemiBold.
    EXPECT_EQ(tahoma.weight(), QFont::DemiBold);
    EXPECT_TRUE(QFontMetrics(tahoma).inFont(QChar('W')));
}

}  // namespace
}  // namespace vexmo::ui::testing
