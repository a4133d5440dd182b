/*
 * Draws the battery indicator from four skin images. The full or charging image is cropped from
 * the bottom, so only the part below the fill line shows. The fill line is worked out in design
 * units and scaled by the UI scale; Draw picks the layering by mode.
 */
#include "ui/CBattery.h"

#include <algorithm>

#include "ui/UiEnvironment.h"

namespace vexmo::ui {

namespace {
constexpr int kCellTop = 7;      // design units below the top
constexpr int kCellHeight = 50;  // design units
}  // namespace

CBattery::CBattery(platform::Window* parent, const Rect& rect, Text text, bool visible, bool shown)
    : CControlBase(parent, kId, rect, std::move(text), visible, shown, true, false) {}

void CBattery::LoadImages(const std::string& full, const std::string& empty,
                          const std::string& charging, const std::string& lightning) {
    full_ = LoadSkinImage(full);
    empty_ = LoadSkinImage(empty);
    charging_ = LoadSkinImage(charging);
    lightning_ = LoadSkinImage(lightning);
}

void CBattery::SetLevel(int level) {
    level_ = std::clamp(level, 0, 100);
}

int CBattery::FillTop(int level) const {
    const double s = Env().uiScale;
    // At level 50, units = 7 + 50 - 25 = 32. At level 0, max gives 1, so units = 56 and a one-unit
    // sliver still shows.
    const int units =
        kCellTop + kCellHeight - std::max(1, std::clamp(level, 0, 100) * kCellHeight / 100);
    int top = rect().top + static_cast<int>(units * s);
    // When scaled above 1, an odd fill height moves the top down one pixel, so the height is even.
    if (s > 1.0 && (rect().bottom - top) % 2 != 0) ++top;
    return top;
}

void CBattery::DrawFill(QPainter& painter, const SkinImage& image, int level) const {
    if (!image.ok()) return;
    const int top = FillTop(level);
    const int height = rect().bottom - top;
    if (height <= 0) return;
    // The source strip is the same fraction of the image as the fill is of the rect, taken from
    // its bottom. With image and rect both 64 high and a 32-high fill, the bottom 32 rows are
    // drawn.
    const int sourceHeight = std::max(1, image.height() * height / rect().height());
    image.draw(painter, QRect(rect().left, top, rect().width(), height),
               QRect(0, image.height() - sourceHeight, image.width(), sourceHeight));
}

void CBattery::Draw(QPainter& painter, const QRect&) {
    switch (mode_) {
        case Mode::Normal:
            empty_.draw(painter, qrect());
            DrawFill(painter, full_, level_);
            break;
        case Mode::Charging:
            // The empty cell underneath keeps the casing whole above the animated level.
            empty_.draw(painter, qrect());
            DrawFill(painter, charging_, step_);
            lightning_.draw(painter, qrect());
            break;
        case Mode::Full:
            full_.draw(painter, qrect());
            lightning_.draw(painter, qrect());
            break;
    }
}

void CBattery::ReleaseImages() {
    full_.release();
    empty_.release();
    charging_.release();
    lightning_.release();
}

}  // namespace vexmo::ui
