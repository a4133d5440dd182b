#include "ui/SkinImage.h"

#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include "ui/UiEnvironment.h"

namespace vexmo::ui {

namespace {

// "skins/a.png" -> "skins/a@2x.png"
QString DoubleDensityName(const QString& path) {
    const int dot = path.lastIndexOf('.');
    const int slash = path.lastIndexOf('/');
    if (dot <= slash) return path + "@2x";
    return path.left(dot) + "@2x" + path.mid(dot);
}

// Skins and resources are PNG or BMP files. Naming the format found in the first bytes keeps Qt
// from loading every image format plugin to ask it first; anything else is left to detection.
bool OpenReader(QFile& file, QImageReader& reader) {
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.peek(8);
    reader.setDevice(&file);
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    } else if (head.startsWith("BM")) {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    }
    return true;
}

QImage Decode(const QString& path) {
    QFile file(path);
    QImageReader reader;
    if (!OpenReader(file, reader)) return {};
    QImage image = reader.read();
    if (image.isNull()) return image;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb) {
        image.convertToColorSpace(QColorSpace::SRgb);
    }
    // Qt marks "@2x" files as double density; here every pixel is a device pixel.
    image.setDevicePixelRatio(1.0);
    // In place where the depth allows: no second window-sized copy while the background loads.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

QSize ImageSize(const QString& path) {
    QFile file(path);
    QImageReader reader;
    if (!OpenReader(file, reader)) return {};
    return reader.size();
}

// Decodes path, preferring its @2x file when the layout is scaled up; the logical size is that
// of the 1x file (or half the @2x file's size when only that one exists).
SkinImage LoadPreferringDense(const QString& path) {
    if (Env().uiScale > 1.0) {
        const QString dense = DoubleDensityName(path);
        if (QFile::exists(dense)) {
            QImage pixels = Decode(dense);
            if (!pixels.isNull()) {
                QSize logical = ImageSize(path);
                if (!logical.isValid()) logical = pixels.size() / 2;
                return SkinImage(std::move(pixels), logical);
            }
        }
    }
    QImage pixels = Decode(path);
    if (pixels.isNull()) return {};
    const QSize size = pixels.size();
    return SkinImage(std::move(pixels), size);
}

// Decoded images by file and density. Controls that show the same skin share its pixels (a
// QImage is shared until written); an entry only the cache still holds is dropped by
// PruneSharedImages. Large pictures (backgrounds, the mouse, the pictures shown one at a time)
// are used once and never kept here. Window thread only.
constexpr qsizetype kShareLimitBytes = 128 * 1024;
struct CachedImage {
    SkinImage image;
    QDateTime modified;  // of the file when it was decoded: a rewritten file is decoded again
    qint64 bytes = 0;
};
QHash<QString, CachedImage>& Cache() {
    static QHash<QString, CachedImage> cache;
    return cache;
}

SkinImage LoadShared(const QString& path) {
    const QString key = (Env().uiScale > 1.0 ? QStringLiteral("2:") : QStringLiteral("1:")) + path;
    const QFileInfo file(path);
    auto it = Cache().constFind(key);
    if (it != Cache().constEnd() && it->modified == file.lastModified() && it->bytes == file.size())
        return it->image;
    SkinImage image = LoadPreferringDense(path);
    // Failures are not kept: a file that appears later is found.
    if (image.ok() && image.pixels().sizeInBytes() <= kShareLimitBytes) {
        Cache().insert(key, {image, file.lastModified(), file.size()});
    } else {
        Cache().remove(key);
    }
    return image;
}

QString SkinPath(const std::string& relativePath) {
    return QString::fromStdString(Env().appDirectory + relativePath);
}

}  // namespace

SkinImage::SkinImage(QImage pixels, QSize logicalSize)
    : pixels_(std::move(pixels)), logical_(logicalSize) {
    if (logical_.isEmpty()) pixels_ = QImage();
}

QPoint SkinImage::origin() const {
    if (!ok()) return {};
    const QPoint at = pixels_.offset();
    return {at.x() * logical_.width() / pixels_.width(),
            at.y() * logical_.height() / pixels_.height()};
}

void SkinImage::draw(QPainter& painter, const QRect& dst, const QRect& src) const {
    if (!ok() || dst.isEmpty() || src.isEmpty()) return;
    const double rx = static_cast<double>(pixels_.width()) / logical_.width();
    const double ry = static_cast<double>(pixels_.height()) / logical_.height();
    const QRectF source(src.x() * rx, src.y() * ry, src.width() * rx, src.height() * ry);
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (source.size() == QSizeF(dst.size())) {
        painter.drawImage(dst.topLeft(), pixels_, source.toRect());
    } else {
        painter.drawImage(QRectF(dst), pixels_, source);
    }
    if (smooth) painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

SkinImage LoadSkinImage(const std::string& relativePath) {
    return LoadShared(SkinPath(relativePath));
}

SkinImage LoadSkinPicture(const std::string& relativePath) {
    return LoadPreferringDense(SkinPath(relativePath));
}

void PruneSharedImages() {
    for (auto it = Cache().begin(); it != Cache().end();) {
        // Detached: no image outside the cache uses these pixels any more.
        if (it->image.pixels().isDetached()) {
            it = Cache().erase(it);
        } else {
            ++it;
        }
    }
}

size_t SharedImageCount() {
    return static_cast<size_t>(Cache().size());
}

SkinImage LoadSkinBitmap(const std::string& relativePath) {
    // Frames are shown by one dialog at a time: not shared, and made opaque in place. A
    // premultiplied pixel over black keeps its colour and gains full alpha.
    SkinImage image = LoadSkinPicture(relativePath);
    if (!image.ok()) return image;
    const QSize logical = image.size();
    QImage pixels = image.pixels();
    image.release();  // pixels is the only holder: written in place
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            row[x] |= 0xff000000u;
    }
    // Opaque pixels draw as a plain copy, without blending.
    pixels.reinterpretAsFormat(QImage::Format_RGB32);
    return SkinImage(std::move(pixels), logical);
}

std::optional<SkinImage> LoadResourceImage(int number) {
    const QString path = QStringLiteral(":/vexmo/png/%1.png").arg(number);
    if (!QFile::exists(path)) return std::nullopt;
    SkinImage image = LoadPreferringDense(path);
    if (!image.ok()) return std::nullopt;
    return image;
}

SkinImage LoadResourceBitmap(int number) {
    return LoadPreferringDense(QStringLiteral(":/vexmo/bitmap/%1.png").arg(number));
}

QImage ApplicationIcon() {
    // Window managers and trays show the window's icon at 16 to 64 pixels (launchers take the
    // installed icon files); one shared 64-pixel copy serves every window and the tray.
    static const QImage icon = Decode(QStringLiteral(":/vexmo/icon/128_64.png"));
    return icon;
}

}  // namespace vexmo::ui
