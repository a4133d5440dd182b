// A large picture (a window background) kept as runs of equal pixels along each row. Its even
// stretches and gentle gradients come to a small fraction of its pixels; drawing a part expands
// only the rows under it, a band at a time, and copies the band as it would copy the picture.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <vector>

namespace vexmo::ui {

class RunLengthImage {
public:
    RunLengthImage() = default;
    // A picture wider than 65535 pixels is not kept (the result is null).
    explicit RunLengthImage(const QImage& image);

    bool isNull() const { return size_.isEmpty(); }
    QSize size() const { return size_; }
    // Draws the part of the picture that meets area (device pixels of the picture) at its place.
    void draw(QPainter& painter, const QRect& area) const;
    // The whole picture again, for tests.
    QImage toImage() const;
    size_t runCount() const { return colours_.size(); }
    // Memory the runs take.
    size_t byteCount() const;

private:
    // Draws part, which lies inside the picture.
    void drawPart(QPainter& painter, const QRect& part) const;
    // Writes the pixels [left, right) of row y to out, and may write a few more after them.
    void expandRow(int y, int left, int right, QRgb* out) const;

    QSize size_;
    bool opaque_ = true;
    std::vector<uint32_t> rowStart_;  // the first run of each row, and the end
    std::vector<uint16_t> runStart_;  // where each run begins in its row
    std::vector<QRgb> colours_;       // each run's pixel, premultiplied
};

}  // namespace vexmo::ui
