// A large opaque picture (a window background) kept as square tiles, each distinct tile once:
// the wide even stretches of a background repeat from tile to tile, so it takes a fraction of
// the memory of one window-sized image and draws just as fast, tile by tile.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <vector>

namespace vexmo::ui {

class TiledImage {
public:
    static constexpr int kTile = 64;  // pixels

    TiledImage() = default;
    explicit TiledImage(const QImage& image);

    bool isNull() const { return tiles_.empty(); }
    QSize size() const { return size_; }
    // Draws the tiles that meet area (device pixels of the image) at their places.
    void draw(QPainter& painter, const QRect& area) const;
    // The whole picture again, for tests.
    QImage toImage() const;
    size_t distinctTiles() const { return tiles_.size(); }
    size_t tileCount() const { return grid_.size(); }

private:
    QSize size_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<QImage> tiles_;   // distinct tiles
    std::vector<uint32_t> grid_;  // row by row: the index of each place's tile
};

}  // namespace vexmo::ui
