/*
 * Constructing a probe makes it the one that Record fills. Each call from the text drawing while
 * it is active appends the text, box, flags, font and needed size. overflowing then reduces that
 * list to the texts that do not fit, keeping each text and box pair once.
 */
#include "ui/TextFitProbe.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

namespace vexmo::ui {

namespace {
TextFitProbe* active = nullptr;
}

TextFitProbe::TextFitProbe() {
    active = this;
}

TextFitProbe::~TextFitProbe() {
    // Only the probe that is still recording clears the pointer, so destroying a probe that a
    // newer one replaced leaves the newer one active.
    if (active == this) active = nullptr;
}

void TextFitProbe::Record(const QFont& font, const QString& text, const QRect& box, int flags) {
    if (active == nullptr || text.isEmpty()) return;
    const QFontMetrics metrics(font);
    LaidOutText laid;
    laid.text = text.toStdU16String();
    laid.box = box;
    laid.wraps = (flags & Qt::TextWordWrap) != 0;
    laid.flags = flags;
    if (laid.wraps) {
        laid.needed = metrics.boundingRect(box, flags, text).size();
    } else {
        // The height is capped at the box's, so a single line can fail fits only by its width.
        laid.needed =
            QSize(metrics.horizontalAdvance(text), std::min(metrics.height(), box.height()));
    }
    laid.family = QFontInfo(font).family();
    laid.pixelSize = font.pixelSize();
    active->texts_.push_back(std::move(laid));
}

QRect LaidOutText::drawn() const {
    // For a 100-pixel box at x 10 and a 40-pixel text, centring gives 10 + 30 = 40, and right
    // alignment gives 110 - 40 = 70.
    const int x = (flags & Qt::AlignRight)     ? box.right() + 1 - needed.width()
                  : (flags & Qt::AlignHCenter) ? box.left() + (box.width() - needed.width()) / 2
                                               : box.left();
    const int y = (flags & Qt::AlignBottom)    ? box.bottom() + 1 - needed.height()
                  : (flags & Qt::AlignVCenter) ? box.top() + (box.height() - needed.height()) / 2
                                               : box.top();
    return QRect(QPoint(x, y), needed);
}

std::vector<LaidOutText> TextFitProbe::overflowing() const {
    std::vector<LaidOutText> result;
    for (const LaidOutText& t : texts_) {
        if (t.fits()) continue;
        const bool known = std::any_of(result.begin(), result.end(), [&](const LaidOutText& r) {
            return r.text == t.text && r.box == t.box;
        });
        if (!known) result.push_back(t);
    }
    return result;
}

}  // namespace vexmo::ui
