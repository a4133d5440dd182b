/*
 * Cuts a picture into 64-pixel squares, keeps each distinct square once, and draws any area by
 * painting the squares it meets. The constructor fills tiles_ with the distinct squares and grid_
 * with one index per place, row by row, so draw and toImage only look places up. A null image
 * leaves both empty and draws nothing.
 */
#include "ui/TiledImage.h"

#include <QHash>
#include <algorithm>

namespace vexmo::ui {

namespace {

bool Opaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(line, line + image.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

}  // namespace

TiledImage::TiledImage(const QImage& image) {
    if (image.isNull()) return;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    size_ = source.size();
    // Rounded up, so the last column and row hold the remainder: 1000 by 700 pixels gives 16 by 11
    // places, with a last column 40 pixels wide and a last row 60 high.
    columns_ = (size_.width() + kTile - 1) / kTile;
    rows_ = (size_.height() + kTile - 1) / kTile;
    grid_.reserve(static_cast<size_t>(columns_) * rows_);
    QMultiHash<size_t, uint32_t> known;  // content hash -> tile index
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            QImage tile = source.copy(QRect(column * kTile, row * kTile, kTile, kTile)
                                          .intersected(QRect(QPoint(0, 0), size_)));
            // Opaque tiles are copied, not blended, when drawn.
            if (Opaque(tile)) tile.convertTo(QImage::Format_RGB32);
            // The tile's size is in the seed, so edge tiles of different shapes hash apart; equal
            // hashes are still compared pixel by pixel below.
            const size_t hash = qHashBits(tile.constBits(), static_cast<size_t>(tile.sizeInBytes()),
                                          static_cast<size_t>(tile.width()) << 16 | tile.height());
            uint32_t index = static_cast<uint32_t>(tiles_.size());
            for (auto it = known.constFind(hash); it != known.constEnd() && it.key() == hash;
                 ++it) {
                if (tiles_[*it] == tile) {
                    index = *it;
                    break;
                }
            }
            if (index == tiles_.size()) {
                tiles_.push_back(std::move(tile));
                known.insert(hash, index);
            }
            grid_.push_back(index);
        }
    }
    // The number of distinct tiles is known only now, so the spare capacity is released.
    tiles_.shrink_to_fit();
}

void TiledImage::draw(QPainter& painter, const QRect& area) const {
    const QRect wanted = area.intersected(QRect(QPoint(0, 0), size_));
    if (wanted.isEmpty() || tiles_.empty()) return;
    const int firstColumn = wanted.left() / kTile;
    const int lastColumn = wanted.right() / kTile;
    const int firstRow = wanted.top() / kTile;
    const int lastRow = wanted.bottom() / kTile;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QImage& tile = tiles_[grid_[static_cast<size_t>(row) * columns_ + column]];
            painter.drawImage(QPoint(column * kTile, row * kTile), tile);
        }
    }
}

QImage TiledImage::toImage() const {
    QImage image(size_, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Source mode writes each tile's pixels as they are, alpha included, instead of blending them
    // over the transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    draw(painter, QRect(QPoint(0, 0), size_));
    return image;
}

}  // namespace vexmo::ui
