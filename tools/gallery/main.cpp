// Renders every control class in each of its states, a popup, a main-window-like dialog, every
// skin and resource image, and the program's main window in English and Chinese into PNG files
// at UiScale 1.0 and 2.0, for looking at the toolkit.
//   vexmo_gallery OUTPUT_DIR [APP_DIR]   (APP_DIR holds skins/; default: the build folder)
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "SampleWindow.h"
#include "app/CVexmoDlg.h"
#include "base/Clock.h"
#include "buttons/ButtonAssignmentController.h"
#include "buttons/KeyTables.h"
#include "device/hid/VirtualMouse.h"
#include "macros/MacroActionRows.h"
#include "macros/MacroLibrary.h"
#include "platform/test/TestServices.h"
#include "ui/CBattery.h"
#include "ui/CCheckButton.h"
#include "ui/CColorSelectButton.h"
#include "ui/CComboButton.h"
#include "ui/CDPIRadioButton.h"
#include "ui/CDPIValueShowControl.h"
#include "ui/CEditShowList.h"
#include "ui/CImageButton.h"
#include "ui/CImageShowList.h"
#include "ui/CLinkButton.h"
#include "ui/CPowerManageButton.h"
#include "ui/CRadioButton.h"
#include "ui/CSliderControl.h"
#include "ui/CStaticImage.h"
#include "ui/CStaticText.h"
#include "ui/CVScrollBar.h"
#include "ui/CWndPopup.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo::gallery {
namespace {

using namespace ui;

// A control whose visual state the gallery sets directly.
template <class T>
struct Forced : T {
    using T::T;
    // Writes the protected state_ field directly, so the control keeps the look the gallery picks
    // rather than one set by mouse handling. It returns the control so the call can be chained.
    // The builders pass 0, 1 or 2 here, matching kStateNames.
    Forced* State(int state) {
        this->state_ = state;
        return this;
    }
};

// Converts a rectangle given in design units using the current environment's uiScale, so SetEnv
// must run before any builder calls this. Run sets the environment at the top of each scale pass
// for that reason.
Rect D(int x, int y, int w, int h) {
    return Rect::fromDesign(x, y, w, h, Env().uiScale);
}

// Indexed by the same loop counter that goes to State, so column 0 is normal, column 1 hover and
// column 2 pressed.
const char* const kStateNames[] = {"normal", "hover", "pressed"};

// A plain dark dialog that shows rows of labelled controls.
class Sheet : public CDlgBase {
public:
    // Only the size and base colour are set here. The controls are added later, when
    // CreateControls runs build_, so a Sheet is empty until Create has been called on it.
    Sheet(int w, int h, std::function<void(Sheet&)> build) : build_(std::move(build)) {
        SetSize(Scaled(w), Scaled(h));
        SetBaseColor(0x202020);
    }
    // The rectangle argument is ignored; every builder places its controls with D instead.
    void CreateControls(const Rect&) override { build_(*this); }
    // Adds a grey single-line caption with id 1 in 11-pixel Tahoma, scaled by UiScale. Callers
    // pass a larger w when the caption would not fit in 140 design units.
    void Label(int x, int y, const std::string& text, int w = 140) {
        auto* label =
            AddControl(0, std::make_unique<CStaticText>(this, 1, D(x, y, w, 14), fromUtf8(text),
                                                        true, true, 0x8C8C8C, kTextSingleLine));
        label->SetFont(Scaled(11), u"Tahoma");
    }

private:
    std::function<void(Sheet&)> build_;
};

// Feeds CEditShowList a fixed seven-row tree that no click can change.
class GalleryTree : public MacroTreeView {
public:
    // RowAt indexes its static table without a bounds check, so callers must ask only for rows
    // below this count.
    int RowCount() const override { return 7; }
    Row RowAt(int row) const override {
        static const Row rows[] = {
            {0, u"Games", true, true},           {1, u"Shooter", true, true},
            {2, u"Burst fire", false, false},    {2, u"Reload", false, false},
            {1, u"Strategy", true, false},       {0, u"Office", true, false},
            {0, u"Copy and paste", false, false}};
        return rows[row];
    }
    // Row 3 is the "Reload" entry, so that row is drawn selected.
    int SelectedRow() const override { return 3; }
    // Both overrides ignore their argument, so the tree and its selection stay as RowAt and
    // SelectedRow describe them.
    void SelectRow(int) override {}
    void ToggleOpen(int) override {}
};

class GalleryMenu : public CWndPopup {
public:
    GalleryMenu(int count, bool separator) : CWndPopup(0), count_(count), separator_(separator) {}

protected:
    void BuildItems() override {
        static const char16_t* names[] = {
            u"Left Click",   u"Right Click", u"Middle Click",   u"Forward",  u"Back",
            u"DPI Function", u"Fire Key",    u"Multimedia Key", u"Macro",    u"Shortcut",
            u"Multimedia",   u"Office",      u"Windows",        u"DPI Lock", u"Disable"};
        // Names wrap every fifteen entries, and item ids start at 1 because i + 1 is passed.
        for (int i = 0; i < count_; ++i) {
            // The separator is added before the fourth item, so the five-item menu reads Left
            // Click, Right Click, Middle Click, separator, Forward.
            if (separator_ && i == 3) AddSeparator();
            // The third argument is true only for index 5 and indexes 10 to 13. Only the
            // fifteen-item menu reaches them: DPI Function, Multimedia, Office, Windows and DPI
            // Lock.
            AddItem(names[i % 15], i + 1, i == 5 || (i >= 10 && i <= 13));
        }
    }
    // Drawing is left to the shared routine, and the rectangle argument is not used.
    void DrawItems(QPainter& painter, const QRect&) override { DrawStandardItems(painter); }

private:
    int count_;
    bool separator_;
};

// Sections are stacked top-down, each moving y by its own row height. In every row the caption
// sits at x 8 and the state columns start at x 150 with a fixed stride.
void BuildButtons(Sheet& s) {
    int y = 8;
    // Image buttons: normal, hover, pressed.
    const std::pair<const char*, int> images[] = {
        {"exit", 15}, {"min", 15}, {"button1", 230}, {"button2", 69}, {"add", 20}};
    // The control height is the width capped at 20. So exit, min and add are square at 15 or 20,
    // while button1 becomes 230 by 20. Only widths above 30 get the state name as a caption, which
    // leaves the small icons bare.
    for (const auto& [name, width] : images) {
        s.Label(8, y, std::string("CImageButton ") + name, 140);
        for (int st = 0; st < 3; ++st) {
            auto* b = s.AddControl(
                0, std::make_unique<Forced<CImageButton>>(
                       &s, 2000, D(150 + st * 240, y, width, std::min(width, 20)),
                       width > 30 ? fromUtf8(kStateNames[st]) : Text(), true, true, false));
            // Every column loads the same two images; only the value passed to State tells the
            // columns apart.
            b->LoadImages(std::string("skins/") + name + "_nr.png",
                          std::string("skins/") + name + "_ov.png");
            b->State(st);
        }
        y += 26;
    }
    // Check buttons: normal, hover, ticked (and pressed) for each skin set.
    struct CheckSet {
        // Caption, the three image paths, the design size, and the off and on texts given to the
        // constructor.
        const char* label;
        std::string nr, ov, dn;
        int w, h;
        const char16_t* off;
        const char16_t* on;
    };
    // header2 reuses its ov image for dn, and record reuses nr for ov. So in those sets two of the
    // columns differ only in the image that is still distinct, or in the off and on text.
    const CheckSet checks[] = {
        {"CCheckButton check", "skins/check_nr.png", "skins/check_ov.png", "skins/check_dn.png", 15,
         15, u"", u""},
        {"CCheckButton dpi", "skins/check_button_dpi_nr.png", "skins/check_button_dpi_ov.png",
         "skins/check_button_dpi_dn.png", 11, 11, u"", u""},
        {"CCheckButton header", "skins/header_nr.png", "skins/header_ov.png", "skins/header_dn.png",
         262, 25, u"  Polling rate", u"  Polling rate"},
        {"CCheckButton header2", "skins/header2_nr.png", "skins/header2_ov.png",
         "skins/header2_ov.png", 230, 25, u"  Buttons", u"  Buttons"},
        {"CCheckButton record", "skins/macro_record_nr.png", "skins/macro_record_nr.png",
         "skins/macro_record_dn.png", 90, 18, u"    Record", u"    Stop"},
    };
    for (const CheckSet& c : checks) {
        s.Label(8, y, c.label, 140);
        for (int st = 0; st < 3; ++st) {
            auto* b = s.AddControl(
                0, std::make_unique<Forced<CCheckButton>>(&s, 2017, D(150 + st * 270, y, c.w, c.h),
                                                          u"", true, true, false, c.off, c.on, 0));
            b->images().LoadStates(c.nr, c.ov, c.dn);
            // The third column is not a pressed state. It stays in state 0 and is drawn ticked
            // instead.
            b->State(st == 2 ? 0 : st);
            b->SetTicked(st == 2);
        }
        y += 30;
    }
    // Combo buttons: normal, hover, menu open, "Disable".
    for (const char* name : {"combo2", "combo3"}) {
        s.Label(8, y, std::string("CComboButton ") + name, 140);
        for (int st = 0; st < 4; ++st) {
            // Four columns, 180 apart. Only column 1 is forced to hover. Column 2 adds the
            // open-menu look and column 3 the disabled text, and both stay in state 0.
            auto* combo = s.AddControl(0, std::make_unique<Forced<CComboButton>>(
                                              &s, 1028, 2013, D(150 + st * 180, y, 162, 21), u"", 1,
                                              true, true, false, 0, u"Left Click"));
            combo->ResetHover();
            combo->LoadNormalImage(std::string("skins/") + name + "_nr.png");
            combo->LoadHoverImage(std::string("skins/") + name + "_ov.png");
            combo->State(st == 1 ? 1 : 0);
            combo->SetMenuOpen(st == 2);
            combo->SetShowDisabledText(st == 3);
        }
        y += 28;
    }
    // Radio buttons: normal, hover, selected.
    Env().masks.radio = 0;
    s.Label(8, y, "CRadioButton radio / rates", 140);
    for (int st = 0; st < 3; ++st) {
        // Column 2 gets id 3510 and the other columns get 3511. Since column 2 stays in state 0,
        // its selected look depends on its id matching the mask set below, not on State.
        auto* r = s.AddControl(
            0, std::make_unique<Forced<CRadioButton>>(
                   &s, st == 2 ? 3510 : 3511, D(150 + st * 40, y, 15, 15), u"", true, true, false));
        r->images().LoadStates("skins/radio_nr.png", "skins/radio_ov.png", "skins/radio_dn.png");
        r->State(st == 2 ? 0 : st);
    }
    const char* rates[] = {"125hz", "250hz", "500hz", "1000hz"};
    for (int i = 0; i < 4; ++i) {
        auto* r =
            s.AddControl(0, std::make_unique<CRadioButton>(&s, 3030 + i, D(300 + i * 80, y, 72, 72),
                                                           u"", true, true, false));
        r->images().LoadStates(std::string("skins/") + rates[i] + "_nr.png", "",
                               std::string("skins/") + rates[i] + "_dn.png");
    }
    Env().masks.radio = 0x100000 | 0x40000;  // 3510 and 500 Hz selected
    // The rate buttons are 72 units tall, so this row advances much further than the others.
    y += 80;
    // DPI level selectors: normal, hover, selected, disabled; red text for the active level.
    Env().masks.dpiLevel = 0x1;
    s.Label(8, y, "CDPIRadioButton", 140);
    for (int st = 0; st < 4; ++st) {
        // As with the radios, only column 2 carries the other id (3290). Column 3 is built
        // disabled through the last constructor flag.
        auto* level = s.AddControl(0, std::make_unique<Forced<CDPIRadioButton>>(
                                          &s, st == 2 ? 3290 : 3291, D(150 + st * 40, y, 26, 11),
                                          u"", true, true, st == 3));
        level->images().LoadStrip("skins/dpi_value.png", 3);
        // Each column shows a different value, 16, 32, 48 and 64, so the digit widths can be
        // compared.
        level->SetValueSteps(16 * (st + 1));
        level->SetFont(Scaled(11), u"Tahoma");
        // 0x0000FF is the red that the section comment mentions, and only column 2 gets it.
        level->SetTextColour(st == 2 ? 0x0000FF : 0xB4B4B4);
        level->State(st == 1 ? 1 : 0);
    }
    // Colour buttons.
    s.Label(330, y, "CColorSelectButton", 140);
    const Colour colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF};
    for (int i = 0; i < 4; ++i) {
        // Ids run from 3270 to 3273, 36 units apart. The last argument repeats the button's own
        // rectangle.
        auto* c = s.AddControl(
            0, std::make_unique<CColorSelectButton>(&s, 3270 + i, D(460 + i * 36, y, 26, 12), u"",
                                                    true, true, false, D(460 + i * 36, y, 26, 12)));
        c->SetColor(colours[i]);
    }
    y += 24;
    // Link: normal and hover.
    s.Label(8, y, "CLinkButton", 140);
    for (int st = 0; st < 2; ++st) {
        auto* link = s.AddControl(
            0, std::make_unique<Forced<CLinkButton>>(&s, D(150 + st * 220, y, 200, 18),
                                                     u"www.example.com", true, true, false));
        link->State(st);
    }
    y += 26;
    // Sleep-time selector at each value.
    s.Label(8, y, "CPowerManageButton 3..10", 160);
    // Eight selectors in two rows of four. For v = 8, (8 - 3) % 4 = 1 gives x 300, and (8 - 3) / 4
    // = 1 puts it 90 units below y. Nothing follows, so y is not advanced afterwards.
    for (int v = 3; v <= 10; ++v) {
        auto* p = s.AddControl(0, std::make_unique<CPowerManageButton>(
                                      &s, D(150 + (v - 3) % 4 * 150, y + (v - 3) / 4 * 90, 140, 84),
                                      u"", true, true, false));
        p->LoadImages();
        p->SetValue(v);
    }
}

void BuildIndicators(Sheet& s) {
    int y = 8;
    // Slider over its bar at the first, a middle and the last stop.
    s.Label(8, y, "CSliderControl", 140);
    for (int i = 0; i < 3; ++i) {
        const int x = 150 + i * 245;
        // The bar image is added before the slider and sits 5 units lower, inside the slider's
        // 13-unit height, so the thumb is painted over it.
        auto* bar = s.AddControl(
            0, std::make_unique<CStaticImage>(&s, 2020, D(x, y + 5, 230, 3), u"", true, true));
        bar->LoadImage("skins/Slider_bar.png");
        auto* slider = s.AddControl(
            0, std::make_unique<CSliderControl>(&s, 2021, D(x, y, 230, 13), 20, Scaled(6),
                                                Scaled(7), u"", true, true, false));
        slider->LoadThumbImage("skins/Slider_Circle.png");
        slider->SetValue(std::array{0, 9, 19}[i]);
    }
    y += 30;
    // Gauges at several values of 10 steps.
    s.Label(8, y, "CDPIValueShowControl", 140);
    // Ten gauges, 30 units apart, at values 0 to 9 of a maximum of 10. The last one ends at x 150
    // + 270 + 7 = 427.
    for (int v = 0; v < 10; ++v) {
        auto* g =
            s.AddControl(0, std::make_unique<Forced<CDPIValueShowControl>>(
                                &s, 3300, D(150 + v * 30, y, 7, 132), u"", true, true, false));
        g->LoadImages("skins/mouse/dpi_bar_1.png", "skins/mouse/dpi_bar_2.png");
        g->SetMaximum(10);
        g->SetValue(v);
    }
    // Scroll bars: empty, top, middle, bottom; hover arrows on the last.
    s.Label(480, y, "CVScrollBar", 100);
    for (int i = 0; i < 4; ++i) {
        auto* bar =
            s.AddControl(0, std::make_unique<Forced<CVScrollBar>>(
                                &s, 2021, D(580 + i * 40, y, 18, 271), u"", true, true, false));
        // The arguments are position, page 13 and total, in the same order that BuildLists uses.
        // Bar 0 has total 0. For the others the total is 53, so the bottom position is 53 - 13 =
        // 40, and 0, 20 and 40 give top, middle and bottom.
        const int positions[] = {0, 0, 20, 40};
        bar->SetScrollInfo(positions[i], 13, i == 0 ? 0 : 53);
        // rect() is in scaled pixels. The move lands 2 pixels inside the bar's top-left corner,
        // over its upper arrow.
        if (i == 3) bar->OnMouseMove(0, bar->rect().left + 2, bar->rect().top + 2);
    }
    y += 150;
    // Battery: levels, charging steps, full.
    s.Label(8, y, "CBattery", 140);
    // x carries on across all three battery groups, 40 units per battery. The ten batteries
    // therefore lie side by side from x 150 to x 510.
    int x = 150;
    for (int level : {0, 1, 20, 50, 100}) {
        auto* b = s.AddControl(0, std::make_unique<CBattery>(&s, D(x, y, 30, 61), u"", true, true));
        b->LoadImages("skins/battery_full.png", "skins/battery_empty.png",
                      "skins/battery_charging.png", "skins/battery_lighting.png");
        b->SetLevel(level);
        x += 40;
    }
    for (int step : {25, 50, 75, 100}) {
        auto* b = s.AddControl(0, std::make_unique<CBattery>(&s, D(x, y, 30, 61), u"", true, true));
        b->LoadImages("skins/battery_full.png", "skins/battery_empty.png",
                      "skins/battery_charging.png", "skins/battery_lighting.png");
        // Charging mode, shown at four animation steps, 25 to 100.
        b->SetMode(CBattery::Mode::Charging);
        b->SetAnimationStep(step);
        x += 40;
    }
    auto* full = s.AddControl(0, std::make_unique<CBattery>(&s, D(x, y, 30, 61), u"", true, true));
    full->LoadImages("skins/battery_full.png", "skins/battery_empty.png",
                     "skins/battery_charging.png", "skins/battery_lighting.png");
    full->SetMode(CBattery::Mode::Full);
    y += 130;
    // Static images and texts.
    s.Label(8, y, "CStaticImage / CStaticText", 160);
    // Images serial_number1 to serial_number6, placed at x 176 to 306.
    for (int i = 1; i <= 6; ++i) {
        auto* n = s.AddControl(0, std::make_unique<CStaticImage>(
                                      &s, 3400, D(150 + i * 26, y, 21, 19), u"", true, true));
        n->LoadImage("skins/mouse/serial_number" + std::to_string(i) + ".png");
    }
    s.AddControl(0, std::make_unique<CStaticText>(&s, 2012, D(340, y, 160, 20), u"Warning", true,
                                                  true, makeColour(254, 146, 82), kTextSingleLine));
    // The box is 40 units tall and starts 10 units above the row, so the wrapped, centred text
    // sits around the row's line.
    s.AddControl(
        0, std::make_unique<CStaticText>(&s, 2013, D(500, y - 10, 200, 40),
                                         u"A longer message that breaks between its words", true,
                                         true, 0xB4B4B4, kTextCenter | kTextWordBreak));
    s.AddControl(0, std::make_unique<CStaticText>(&s, 2014, D(720, y, 120, 20),
                                                  u"Text cut with an ellipsis at the end", true,
                                                  true, 0xFFFFFF, kTextSingleLine));
}

// The two lists keep the addresses of tree, macro and rows, so all three must outlive the sheet.
// tree and macro come from Run, where they are declared before the sheet; rows is static.
void BuildLists(Sheet& s, GalleryTree& tree, MacroRecord& macro) {
    s.Label(8, 8, "CEditShowList + CVScrollBar", 200);
    auto* list = s.AddControl(
        0, std::make_unique<CEditShowList>(&s, D(25, 30, 143, 269), &tree, true, true, false));
    list->LoadFolderImages("skins/foldr_open.png", "skins/foldr_close.png");
    auto* treeBar = s.AddControl(
        0, std::make_unique<CVScrollBar>(&s, 2021, D(169, 29, 18, 271), u"", true, true, false));
    // The page is the list's own visible row count, and the total is the tree's 7 rows.
    treeBar->SetScrollInfo(0, list->VisibleRows(), tree.RowCount());

    s.Label(200, 8, "CImageShowList + CVScrollBar", 200);
    // Actions are inserted at 0 to 19 into an empty record, so each index is the current end. A
    // pair of keys is opened with false and closed with true in reverse order, around delays of 50
    // and 120. Raw actions follow after that.
    macro.InsertAction(0, MacroAction::key(0xA2, false));
    macro.InsertAction(1, MacroAction::delay(50));
    macro.InsertAction(2, MacroAction::key(0x43, false));
    macro.InsertAction(3, MacroAction::delay(120));
    macro.InsertAction(4, MacroAction::key(0x43, true));
    macro.InsertAction(5, MacroAction::key(0xA2, true));
    macro.InsertAction(6, MacroAction{0xE0, 0, 0, 0});
    macro.InsertAction(7, MacroAction{0xE0, 0x80, 0, 0});
    macro.InsertAction(8, MacroAction{0xE5, 0, 0, 0xF6});
    macro.InsertAction(9, MacroAction{0xE6, 0x80, 0, 12});
    macro.InsertAction(10, MacroAction{0xE7, 0, 0, 0xFD});
    macro.InsertAction(11, MacroAction{0xE7, 0, 0, 2});
    // Eight more key actions with codes 0x70 to 0x77, alternating false and true (i = 13 gives
    // 0x71 with true). This makes enough rows for the scroll bar to have room to move.
    for (int i = 12; i < 20; ++i)
        macro.InsertAction(i, MacroAction::key(static_cast<uint8_t>(0x70 + i - 12), i % 2 == 1));
    // Static so it outlives the list that holds its address. It is built once, with KeyName for
    // labels, and SetMacro points it at the new record on each scale pass.
    static MacroActionRows rows([](uint8_t code) { return KeyName(code); });
    rows.SetMacro(&macro);
    auto* actions = s.AddControl(
        0, std::make_unique<CImageShowList>(&s, D(200, 30, 143, 269), true, true, false));
    actions->LoadIcons("skins/macro_time.png", "skins/macro_up.png", "skins/macro_down.png");
    actions->SetRows(&rows);
    actions->SetSelected(2);
    auto* actionBar = s.AddControl(
        0, std::make_unique<CVScrollBar>(&s, 2022, D(344, 29, 18, 271), u"", true, true, false));
    actionBar->SetScrollInfo(0, actions->VisibleRows(), actions->RowCount());
}

// Prints each outcome and returns it, so callers can fold it into their overall result. One failed
// write makes the program exit with 1.
bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) {
        std::printf("wrote %s\n", qPrintable(path));
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// If Create fails, nothing is captured. Otherwise the dialog is destroyed whether or not the save
// worked, so each sheet's window is gone before the next one is created.
bool RenderDialog(platform::test::TestServices& services, CDlgBase& dialog, const QString& path) {
    if (!dialog.Create(nullptr)) return false;
    const bool ok = Save(services.host(dialog).image(), path);
    dialog.destroy();
    return ok;
}

// Every skin below the program folder at its design size (times UiScale), with its name.
QImage SkinSheet() {
    // main makes sure appDirectory ends in '/', so root + "skins" names the folder.
    const QString root = QString::fromStdString(Env().appDirectory);
    QStringList names;
    QDirIterator it(root + "skins", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Gives paths like "skins/mouse/dpi_bar_1.png", the same form the builders pass to the
        // loaders. Paths containing "@2x" are left out.
        const QString relative = QDir(root).relativeFilePath(it.next());
        if (!relative.contains("@2x")) names << relative;
    }
    // Sorting fixes the order, since the directory iterator does not promise one.
    names.sort();
    const double s = Env().uiScale;
    const int cell = Scaled(240);
    const int columns = 5;
    std::vector<SkinImage> images;
    int rowHeight = 0;
    std::vector<int> rowHeights;
    // First pass: load every skin and measure the rows. rowHeight tracks the tallest scaled image
    // plus 20 for the caption, and is stored and reset at each fifth image or at the last one. For
    // example, seven skins give two rows, of five and of two images.
    for (int i = 0; i < names.size(); ++i) {
        images.push_back(LoadSkinImage(names[i].toStdString()));
        rowHeight = std::max(rowHeight, static_cast<int>(images.back().height() * s) + Scaled(20));
        if (i % columns == columns - 1 || i == names.size() - 1) {
            rowHeights.push_back(rowHeight);
            rowHeight = 0;
        }
    }
    // The sheet height is a top margin of 8 plus each row's height and an 8-unit gap.
    int total = Scaled(8);
    for (int h : rowHeights)
        total += h + Scaled(8);
    QImage sheet(cell * columns, std::max(total, 1), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&sheet);
    const QFont font = MakeFont(u"Tahoma", Scaled(11));
    int y = Scaled(8);
    for (int i = 0; i < names.size(); ++i) {
        const int column = i % columns;
        const SkinImage& image = images[i];
        // The width is capped at the cell width minus 8, but the height is not. A skin wider than
        // its cell is squeezed horizontally instead of spilling into the next cell.
        const QSize size(std::min(static_cast<int>(image.width() * s), cell - Scaled(8)),
                         static_cast<int>(image.height() * s));
        image.draw(painter, QRect(QPoint(column * cell + Scaled(4), y), size));
        // Skins that failed to load get their caption in 0x0000FF, the others in light grey. Long
        // names end in an ellipsis.
        DrawText(painter, font, names[i].toStdU16String(),
                 QRect(column * cell + Scaled(4), y + size.height() + Scaled(2), cell - Scaled(8),
                       Scaled(14)),
                 image.ok() ? 0xC8C8C8 : 0x0000FF, kTextSingleLine | kTextEndEllipsis);
        // y moves only after a row's fifth cell, by that row's stored height. i / columns is the
        // row index, so i = 9 closes row 1.
        if (column == columns - 1) y += rowHeights[i / columns] + Scaled(8);
    }
    return sheet;
}

// The images built into the program.
QImage ResourceSheet() {
    const double s = Env().uiScale;
    std::vector<std::pair<QString, SkinImage>> images;
    // Resource numbers are passed as they are.
    images.emplace_back("bitmap 364", LoadResourceBitmap(364));
    images.emplace_back("bitmap 287", LoadResourceBitmap(287));
    for (int n : {151, 187, 188}) {
        auto image = LoadResourceImage(n);
        // A resource that yields nothing becomes an empty SkinImage, so it still gets a caption,
        // with " (missing)" added below.
        images.emplace_back(QString("png %1").arg(n), image ? *image : SkinImage());
    }
    const QImage icon = ApplicationIcon();
    // The application icon is wrapped with its own pixel size as its design size.
    images.emplace_back("icon 128", SkinImage(icon, icon.size()));
    int width = 0;
    int height = Scaled(8);
    // The width is the widest scaled image. The height stacks each image plus 24 for its caption
    // and gap, from a top margin of 8. The extra 16 leaves an 8-unit margin on each side.
    for (const auto& [name, image] : images) {
        width = std::max(width, static_cast<int>(image.width() * s));
        height += static_cast<int>(image.height() * s) + Scaled(24);
    }
    QImage sheet(width + Scaled(16), height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&sheet);
    const QFont font = MakeFont(u"Tahoma", Scaled(12));
    int y = Scaled(8);
    for (const auto& [name, image] : images) {
        const QSize size(static_cast<int>(image.width() * s), static_cast<int>(image.height() * s));
        image.draw(painter, QRect(QPoint(Scaled(8), y), size));
        DrawText(painter, font, (name + (image.ok() ? "" : " (missing)")).toStdU16String(),
                 QRect(Scaled(8), y + size.height() + Scaled(2), Scaled(300), Scaled(18)), 0xC8C8C8,
                 kTextSingleLine);
        // This step matches the one used to size the sheet, so the last caption fits.
        y += size.height() + Scaled(24);
    }
    return sheet;
}

// Button assignment in the main window: the menu of button 4 with its multimedia submenu drawn
// where they open, then the shortcut, fire-key and macro selection dialogs.
bool RenderAssignment(platform::test::TestServices& services, CVexmoDlg& window, const QString& out,
                      const QString& language, double scale) {
    const QString suffix = QString("-%1%2").arg(language, scale > 1 ? "@2x.png" : "@1x.png");
    platform::test::TestWindow& main = services.host(window);
    // clickDesign takes design units. processPosted then runs the posted work, so the menu exists
    // before buttonMenu() is read.
    main.clickDesign(163, 179);  // the slot of button 4
    services.processPosted();
    ui::CWndPopup* menu = window.assignment().buttonMenu();
    if (menu == nullptr) return false;
    // Popup rows are 22 design units tall from 12 down, at x 81, in the popup's own pixels. Item
    // 11 at scale 2 is (162, 464), and item 7 at scale 1 is (81, 144).
    const auto item = [scale](int itemId) {
        return QPoint(static_cast<int>(81 * scale),
                      static_cast<int>((12 + 22 * (itemId - 1)) * scale));
    };
    // Hovering item 11 is what opens the multimedia submenu, so the submenu is read only after
    // this move.
    services.host(*menu).mouseMove(item(11).x(), item(11).y());
    services.processPosted();
    ui::CWndPopup* submenu = window.assignment().submenu(ButtonSubmenu::Multimedia);
    if (submenu == nullptr) return false;
    services.host(*submenu).mouseMove(item(7).x(), item(7).y());
    // The popups are separate windows and are missing from the main image. The copy gets each
    // popup drawn at its offset from the main window's top-left corner.
    QImage shot = main.image().copy();
    {
        QPainter painter(&shot);
        for (ui::CWndPopup* popup : {menu, submenu}) {
            const QPoint at =
                services.host(*popup).geometry().topLeft() - main.geometry().topLeft();
            painter.drawImage(at, services.host(*popup).image());
        }
    }
    bool ok = Save(shot, out + "/assign-menu" + suffix);

    // The dialogs, through the menu items that open them; each is drawn, then cancelled.
    services.onModal("CShortcutDlg", [&](platform::test::TestWindow& w) {
        // Two clicks, then the key 0x70. Posted work runs before the capture so the key's effect
        // is drawn.
        w.clickDesign(87, 77);
        w.clickDesign(30, 77);
        w.pressKey(0x70);  // F1
        services.processPosted();
        ok &= Save(w.image(), out + "/assign-shortcut" + suffix);
        w.close();
    });
    services.onModal("CFireKeyDlg", [&](platform::test::TestWindow& w) {
        ok &= Save(w.image(), out + "/assign-firekey" + suffix);
        w.close();
    });
    // Item 10 is hovered before it is clicked, as a real pointer would be. Items 7 and 9 follow,
    // each after the menu is opened again.
    services.host(*menu).mouseMove(item(10).x(), item(10).y());
    services.host(*menu).click(item(10).x(), item(10).y());
    services.processPosted();
    main.clickDesign(163, 179);
    services.processPosted();
    // The menu pointer is read again after each reopening instead of reusing the earlier one.
    menu = window.assignment().buttonMenu();
    if (menu == nullptr) return false;
    services.host(*menu).mouseMove(item(7).x(), item(7).y());
    services.host(*menu).click(item(7).x(), item(7).y());
    services.processPosted();

    // The macro selection over a small library, a folder opened and a macro in it selected.
    MacroLibrary& library = window.library();
    // AddFolder is given folder as its location. Each macro then gets its own copy, at, so
    // whatever AddMacro does to its argument does not move the next macro.
    MacroLocation folder = MacroLocation::none();
    library.AddFolder(u"Shooter 射击", folder);
    for (const char16_t* name : {u"Burst fire", u"Reload and switch"}) {
        MacroLocation at = folder;
        library.AddMacro(name, at);
    }
    MacroLocation root = MacroLocation::none();
    library.AddMacro(u"Copy 复制", root);
    services.onModal("CMacroSelectDlg", [&](platform::test::TestWindow& w) {
        // This call takes pixels, so the design point is multiplied by scale here, whereas
        // clickDesign takes design units.
        w.doubleClick(static_cast<int>(100 * scale), static_cast<int>(64 * scale));  // the folder
        w.clickDesign(100, 104);  // its second macro
        services.processPosted();
        ok &= Save(w.image(), out + "/assign-macro" + suffix);
        w.close();
    });
    main.clickDesign(163, 179);
    services.processPosted();
    menu = window.assignment().buttonMenu();
    if (menu == nullptr) return false;
    services.host(*menu).mouseMove(item(9).x(), item(9).y());
    services.host(*menu).click(item(9).x(), item(9).y());
    services.processPosted();
    // At least three modal dialogs must have run. A menu click that opened nothing therefore fails
    // the render, even though no file went missing for it.
    return ok && services.modalsRun().size() >= 3;
}

// The program's own main window on the simulated mouse, in the language the locale chooses, on a
// screen that gives the scale.
bool RenderMainWindow(const QString& out, const std::string& appDirectory, const char* locale,
                      double scale) {
    // New services and a new environment on every call, so each language and scale starts from
    // scratch. The 2x pass gets a larger work area.
    platform::test::TestServices services;
    services.setWorkArea(scale > 1 ? QRect(0, 0, 2560, 1700) : QRect(0, 0, 1920, 1040));
    services.setDesignScale(scale);
    // Only appDirectory is set here; the scale reaches the window through the services' design
    // scale.
    UiEnvironment env;
    env.appDirectory = appDirectory;
    SetEnv(env);
    // A temporary data folder, removed when data leaves scope at return. Its path is passed with a
    // trailing '/'.
    QTemporaryDir data;
    ManualClock clock;
    // The simulated mouse takes its time from a manual clock, which does not move on its own.
    hid::VirtualMouse mouse(clock);
    CVexmoDlg window(AppOptions{data.path().toStdString() + "/", locale}, mouse);
    window.Create(nullptr);
    // The test services are advanced by 1000 before the first capture.
    services.advance(1000);
    const QString name =
        QString("/main-%1%2").arg(QString(locale).left(2), scale > 1 ? "@2x.png" : "@1x.png");
    bool ok = Save(services.host(window).image(), out + name);

    // The profile menu above its button and the submenu of the second profile, drawn over the
    // window where they open.
    const auto at = [scale](int units) { return static_cast<int>(units * scale); };
    auto& main = services.host(window);
    // A click at design point (70, 710) opens the profile menu, which is read from popup slot 9.
    main.mouseMove(at(70), at(710));
    main.click(at(70), at(710));
    services.processPosted();
    QImage composed = main.image().copy();
    {
        QPainter painter(&composed);
        const auto drawPopup = [&](int slot) {
            CWndPopup* popup = window.Popup(slot);
            if (popup == nullptr) return false;
            painter.drawImage(popup->geometry().topLeft() - window.geometry().topLeft(),
                              services.host(*popup).image());
            return true;
        };
        if (CWndPopup* menu = window.Popup(9)) {
            auto& menuHost = services.host(*menu);
            // Menu rows are 25 units tall from 1. Row 3's middle is 1 + 75 + 12 = 88, and row 2's
            // middle, which is right-clicked, is 63. The submenu rows are 22 units, so its row 2
            // is at 1 + 44 + 11 = 56.
            menuHost.mouseMove(at(100), at(1 + 25 * 3 + 12));
            menuHost.rightClick(at(100), at(1 + 25 * 2 + 12));
            services.processPosted();
            if (CWndPopup* submenu = window.Popup(10)) {
                services.host(*submenu).mouseMove(at(80), at(1 + 22 * 2 + 11));
            }
        }
        // && short-circuits: if slot 9 is empty, slot 10 is not drawn. ok becomes false whenever
        // either popup is missing.
        ok &= drawPopup(9) && drawPopup(10);
    }
    const QString menuName = QString("/profile-menu-%1%2")
                                 .arg(QString(locale).left(2), scale > 1 ? "@2x.png" : "@1x.png");
    // Crops the design region 720 wide and 320 tall, starting at y 420, with the open menus in it.
    ok &= Save(composed.copy(0, at(420), at(720), at(320)), out + menuName);
    // Reuses these services and this window. The language is passed as the locale's first two
    // letters.
    ok &= RenderAssignment(services, window, out, QString(locale).left(2), scale);
    // The window is destroyed first, then Shutdown is called on it.
    window.destroy();
    window.Shutdown();
    return ok;
}

// Renders every sheet at both scales, then the main window for each language and scale. Returns 0
// only if every render and write succeeded.
int Run(const QString& out, const std::string& appDirectory) {
    // mkpath also creates any missing parent folders.
    QDir().mkpath(out);
    bool ok = true;
    for (double scale : {1.0, 2.0}) {
        UiEnvironment env;
        env.uiScale = scale;
        env.appDirectory = appDirectory;
        // The font size follows the scale: 16 at 1x and 32 at 2x.
        env.uiFont = UiFont{u"Tahoma", static_cast<int>(16 * scale), 1};
        SetEnv(env);
        platform::test::TestServices services;
        services.setDesignScale(scale);
        const QString suffix = scale > 1 ? "@2x.png" : "@1x.png";

        // The environment is set above before any sheet exists, because D and Scaled read it while
        // Create builds the controls.
        Sheet buttons(1000, 760, BuildButtons);
        ok &= RenderDialog(services, buttons, out + "/buttons" + suffix);
        Sheet indicators(900, 430, BuildIndicators);
        ok &= RenderDialog(services, indicators, out + "/indicators" + suffix);
        // tree and macro are declared before lists, so they are destroyed after it.
        GalleryTree tree;
        MacroRecord macro;
        Sheet lists(380, 310, [&](Sheet& s) { BuildLists(s, tree, macro); });
        ok &= RenderDialog(services, lists, out + "/lists" + suffix);

        // Popups: fifteen items with the fourth hot, and a short one with a separator.
        Sheet owner(100, 100, [](Sheet&) {});
        owner.Create(nullptr);
        for (const auto& [name, count, separator] :
             {std::tuple{"popup", 15, false}, std::tuple{"popup-separator", 5, true}}) {
            // Each menu is created with new, captured, and then given to owner through SetPopup.
            // ClosePopup and processPosted let the closing finish before the next menu is made.
            auto* menu = new GalleryMenu(count, separator);
            menu->LoadItemImages("skins/menu_nr.png", "skins/menu_ov.png", "skins/menusub_nr.png",
                                 "skins/menusub_ov.png");
            menu->Create(&owner, {0, 0, 300, 300}, 1027, 2013);
            // Index 3 is the fourth item, as the comment above says.
            menu->SetHotItem(3);
            // The menu is repainted so the capture shows the hot item.
            menu->invalidate();
            ok &= Save(services.host(*menu).image(), out + "/" + name + suffix);
            owner.SetPopup(0, menu);
            owner.ClosePopup(0);
            services.processPosted();
        }
        owner.destroy();

        SampleWindow window;
        ok &= RenderDialog(services, window, out + "/window" + suffix);
        // Both sheets read Env(), so they are drawn at this pass's scale.
        ok &= Save(SkinSheet(), out + "/skins" + suffix);
        ok &= Save(ResourceSheet(), out + "/resources" + suffix);
    }
    // Four calls. Each builds its own environment, so the one set in the scale loop no longer
    // applies.
    for (const char* locale : {"en_US", "zh_CN"}) {
        for (double scale : {1.0, 2.0})
            ok &= RenderMainWindow(out, appDirectory, locale, scale);
    }
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace vexmo::gallery

int main(int argc, char** argv) {
    // Exit code 2 marks a usage error, apart from the 1 that Run returns on a failed render.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [APP_DIR]\n", argv[0]);
        return 2;
    }
    // Qt's own high-DPI scaling is turned off, so pixel sizes come only from UiScale and the
    // design scale.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Uses the offscreen platform unless one is already set, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The default program folder comes from a build-time macro.
    std::string appDirectory = argc > 2 ? argv[2] : VEXMO_GALLERY_APP_DIR;
    // A trailing '/' is added because paths such as root + "skins" are built by plain
    // concatenation.
    if (!appDirectory.empty() && appDirectory.back() != '/') appDirectory += '/';
    return vexmo::gallery::Run(QString::fromLocal8Bit(argv[1]), appDirectory);
}
