#include "ui/RunLengthImage.h"

#include <algorithm>
#include <limits>

namespace vexmo::ui {

namespace {

// Pixels expanded per band: small enough to come from the heap's free blocks, large enough that
// a full repaint draws a few hundred bands.
constexpr int kBandPixels = 16384;

// Runs are written this many pixels at a time (one or two vector stores).
constexpr int kStep = 8;

}  // namespace

RunLengthImage::RunLengthImage(const QImage& image) {
    if (image.isNull() || image.width() > std::numeric_limits<uint16_t>::max()) return;
    const bool fits = image.format() == QImage::Format_RGB32 ||
                      image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = fits ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    // Counted first, so that the runs are allocated once at their size.
    size_t runs = 0;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        runs += 1;
        for (int x = 1; x < width; ++x)
            runs += line[x] != line[x - 1];
    }
    rowStart_.reserve(static_cast<size_t>(height) + 1);
    runStart_.reserve(runs);
    colours_.reserve(runs);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        rowStart_.push_back(static_cast<uint32_t>(colours_.size()));
        for (int x = 0; x < width; ++x) {
            if (x > 0 && line[x] == line[x - 1]) continue;
            runStart_.push_back(static_cast<uint16_t>(x));
            colours_.push_back(line[x]);
            opaque_ = opaque_ && qAlpha(line[x]) == 255;
        }
    }
    rowStart_.push_back(static_cast<uint32_t>(colours_.size()));
    size_ = source.size();
}

void RunLengthImage::expandRow(int y, int left, int right, QRgb* out) const {
    const uint16_t* starts = runStart_.data();
    const size_t rowEnd = rowStart_[static_cast<size_t>(y) + 1];
    // The run holding left: the last one that begins at or before it (the first begins at 0).
    size_t run = static_cast<size_t>(
        std::upper_bound(starts + rowStart_[static_cast<size_t>(y)], starts + rowEnd, left) -
        starts - 1);
    QRgb* const end = out + (right - left);
    while (out < end) {
        const int runEnd = run + 1 < rowEnd ? starts[run + 1] : size_.width();
        QRgb* const stop = std::min(end, out + (runEnd - left));
        const QRgb colour = colours_[run];
        // Most runs are a few pixels long: kStep at a time, without a test per pixel. Up to
        // kStep - 1 pixels past the run are written too; the next run writes over them, and out
        // has that many pixels to spare after right.
        QRgb* p = out;
        do {
            std::fill_n(p, kStep, colour);
            p += kStep;
        } while (p < stop);
        left = runEnd;
        out = stop;
        ++run;
    }
}

void RunLengthImage::draw(QPainter& painter, const QRect& area) const {
    const QRect wanted = area.intersected(QRect(QPoint(0, 0), size_));
    if (wanted.isEmpty()) return;
    if (!painter.hasClipping()) {
        drawPart(painter, wanted);
        return;
    }
    // A repaint of several places far apart clips to each: only the pixels there are expanded.
    // A small one is expanded whole, which costs less than asking for the places.
    const QRect bounds = wanted.intersected(painter.clipBoundingRect().toAlignedRect());
    if (bounds.isEmpty()) return;
    constexpr qint64 kSmallPixels = 65536;
    if (qint64(bounds.width()) * bounds.height() <= kSmallPixels) {
        drawPart(painter, bounds);
    } else {
        for (const QRect& part : painter.clipRegion() & bounds)
            drawPart(painter, part);
    }
}

void RunLengthImage::drawPart(QPainter& painter, const QRect& part) const {
    const int bandRows = std::clamp(kBandPixels / part.width(), 1, part.height());
    QImage band(part.width() + kStep - 1, bandRows,
                opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    for (int top = part.top(); top <= part.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, part.bottom() + 1 - top);
        for (int r = 0; r < rows; ++r) {
            expandRow(top + r, part.left(), part.right() + 1,
                      reinterpret_cast<QRgb*>(band.scanLine(r)));
        }
        painter.drawImage(QPoint(part.left(), top), band, QRect(0, 0, part.width(), rows));
    }
}

QImage RunLengthImage::toImage() const {
    QImage image(size_, QImage::Format_ARGB32_Premultiplied);
    std::vector<QRgb> line(static_cast<size_t>(size_.width()) + kStep - 1);
    for (int y = 0; y < size_.height(); ++y) {
        expandRow(y, 0, size_.width(), line.data());
        std::copy_n(line.data(), size_.width(), reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

size_t RunLengthImage::byteCount() const {
    return rowStart_.size() * sizeof(uint32_t) + runStart_.size() * sizeof(uint16_t) +
           colours_.size() * sizeof(QRgb);
}

}  // namespace vexmo::ui
