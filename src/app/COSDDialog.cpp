/*
 * Draws the on-screen display: a translucent, topmost overlay in the bottom-right corner of the
 * work area, showing level, value and rate texts on a flat background. Open stores the texts,
 * places the window and shows it. SetTexts replaces the texts and repaints. onPaint places the
 * texts through LayoutFor, where the value's x depends on its length and on whether the interface
 * face is kSongFace, and the rate's x depends on its length. The two fonts are made once, in the
 * constructor, at scaled cell heights.
 */
#include "app/COSDDialog.h"

#include <QFontMetrics>
#include <cmath>

#include "platform/Services.h"
#include "ui/TextFitProbe.h"
#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {

const Text kSongFace = u"\u5B8B\u4F53";
const QColor kBackground(164, 73, 164);

// A font whose line (ascent plus descent) is cellHeight pixels high, as a font asked for by its
// character cell height is.
QFont CellFont(const Text& face, int cellHeight, int weight) {
    // The font size is scaled by the measured overshoot. Asking for 24 and measuring a 28-pixel
    // line gives a second font of round(24*24/28) = 21. A zero line or an exact match keeps the
    // probe.
    const QFont probe = ui::MakeFont(face, cellHeight, weight);
    const int line = QFontMetrics(probe).height();
    if (line <= 0 || line == cellHeight) return probe;
    return ui::MakeFont(face, static_cast<int>(std::lround(double(cellHeight) * cellHeight / line)),
                        weight);
}

QPoint Scaled(int x, int y) {
    return {ui::Scaled(x), ui::Scaled(y)};
}

}  // namespace

COSDDialog::COSDDialog() {
    setName("COSDDialog");
    const Text& face = ui::Env().uiFont.face;
    small_ = CellFont(face, ui::Scaled(24), 700);
    large_ = CellFont(face, ui::Scaled(48), 400);
}

COSDDialog::~COSDDialog() = default;

// Right and bottom are x+width and y+height, one past QRect::right(). A 1920x1040 work area at the
// origin with a scaled size of 300x150 gives a top-left of (1620,890).
QRect COSDDialog::Placement(const QRect& workArea) {
    const QSize size(ui::Scaled(kDesignWidth), ui::Scaled(kDesignHeight));
    const QPoint bottomRight(workArea.x() + workArea.width(), workArea.y() + workArea.height());
    return QRect(bottomRight - QPoint(size.width(), size.height()), size);
}

// Design-unit positions are converted to window pixels by ui::Scaled.
COSDDialog::Layout COSDDialog::LayoutFor(const OsdTexts& texts, const Text& face) {
    return {Scaled(58, 20), Scaled(OsdValueX(texts.value.size(), face == kSongFace), 44),
            Scaled(OsdRateX(texts.rate.size()), 92)};
}

bool COSDDialog::Open(const OsdTexts& texts) {
    texts_ = texts;
    if (!create(platform::WindowKind::Overlay, nullptr,
                Placement(platform::services().workArea()))) {
        return false;
    }
    // kAlpha is on a 0–255 scale, and opacity is given from 0 to 1.
    setOpacity(kAlpha / 255.0);
    setTopMost(true);
    show(false);
    return true;
}

void COSDDialog::SetTexts(const OsdTexts& texts) {
    texts_ = texts;
    invalidate();
}

void COSDDialog::onPaint(QPainter& painter, const QRect&) {
    const QRect client = clientRect();
    painter.fillRect(client, kBackground);
    const Layout at = LayoutFor(texts_, ui::Env().uiFont.face);
    painter.setPen(Qt::white);
    const auto draw = [&](const QFont& font, QPoint topLeft, const Text& text) {
        // Each text must fit between its corner and the window's edges.
        const QRect box(topLeft, client.bottomRight());
        // TextDontClip draws a text that overflows its box in full instead of cutting it.
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        const QString string = ui::ToQString(text);
        // The probe is given exactly what drawText gets, so what it records matches the drawing.
        ui::TextFitProbe::Record(font, string, box, flags);
        painter.setFont(font);
        painter.drawText(box, flags, string);
    };
    draw(small_, at.level, texts_.level);
    draw(large_, at.value, texts_.value);
    draw(small_, at.rate, texts_.rate);
}

}  // namespace vexmo
