/*
 * Builds the list of generated skin images and turns each entry into pixels. buildCatalogue
 * collects every Art from the image families. render paints one entry at scale 1 or 2 on a fresh
 * image whose painter is pre-scaled, so painter functions work in design pixels. renderStored can
 * cut that result to the part visible at either scale and records where the part sits as the image
 * offset. The remaining functions are drawing helpers the family painters share, set up so
 * one-unit lines fall on whole pixels.
 */
#include "SkinArt.h"

#include <QLinearGradient>

#include <algorithm>

namespace vexmo::skins {

// The order of these calls is the order of the catalogue.
Catalogue buildCatalogue() {
    Catalogue c;
    addControlSkins(c);
    addIndicatorSkins(c);
    addMouseSkins(c);
    addFrameSkins(c);
    addMacroSkins(c);
    addResourceImages(c);
    return c;
}

// Hover and Pressed have their own surfaces; any other state, Normal included, gets
// kSurfaceNormal.
const Surface& surfaceFor(State s) {
    switch (s) {
        case State::Hover:
            return kSurfaceHover;
        case State::Pressed:
            return kSurfacePressed;
        default:
            return kSurfaceNormal;
    }
}

// Each StateFile becomes one Skins entry of the shared size; stem "Button" with suffix "ov" gives
// "Button_ov.png". The lambda copies both paint and the state, so the stored Painter stays valid
// after the initializer list and the caller's function are gone. twin and trim keep their
// defaults.
void addStates(Catalogue& c, const QString& stem, QSize size,
               std::initializer_list<StateFile> files,
               const std::function<void(Canvas&, State)>& paint) {
    for (const StateFile& f : files) {
        const State state = f.state;
        c.push_back({Root::Skins, stem + u'_' + QLatin1String(f.suffix) + QLatin1String(".png"),
                     size, [paint, state](Canvas& cv) { paint(cv, state); }});
    }
}

namespace {

// Reads each row as 32-bit pixels, which holds for the ARGB32_Premultiplied image render makes. It
// stops at the first pixel whose alpha is below 255.
bool isOpaque(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        if (!std::all_of(line, line + img.width(), [](QRgb c) { return qAlpha(c) == 255; }))
            return false;
    }
    return true;
}

// The smallest rectangle holding every pixel that is not fully transparent; empty when none is.
QRect visibleRect(const QImage& img) {
    // A default QRect is null, and uniting a null rect with a one-pixel rect gives that pixel, so
    // the box grows from the first visible pixel onwards.
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 0) box |= QRect(x, y, 1, 1);
    }
    return box;
}

}  // namespace

// The painter lives in an inner scope so painting has ended before the pixels are scanned or
// converted. At scale 2, a 20x10 design becomes a 40x20 image, and the painter's scale lets
// painters still draw in 20x10 units.
QImage render(const Art& art, int scale) {
    // BMP frames are opaque: they are drawn over black, as the toolkit composes them.
    const bool opaque = art.path.endsWith(QLatin1String(".bmp"));
    QImage img(art.size * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(opaque ? Qt::black : Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        Canvas canvas{p, art.size, scale};
        art.paint(canvas);
    }
    // Fully opaque pictures are stored without an alpha channel.
    return isOpaque(img) ? img.convertToFormat(QImage::Format_RGB32) : img;
}

// The visible box is united over both scales so the 1x and 2x files cut the same design rectangle.
// The image already drawn at this scale is reused; only the other scale is rendered again.
QImage renderStored(const Art& art, int scale) {
    QImage img = render(art, scale);
    if (!art.trim) return img;
    // In design pixels, rounded outwards: the visible parts at 1x and 2x differ by antialiasing.
    QRect design;
    for (const int s : {1, 2}) {
        // Integer division rounds both edges down, which keeps whole design pixels. For example,
        // device x from 3 to 9 at scale 2 maps to design 1..4, because device 9 lies in design
        // pixel 4.
        const QRect box = s == scale ? visibleRect(img) : visibleRect(render(art, s));
        if (box.isEmpty()) continue;
        design |=
            QRect(QPoint(box.left() / s, box.top() / s), QPoint(box.right() / s, box.bottom() / s));
    }
    if (design.isEmpty()) design = QRect(0, 0, 1, 1);  // nothing visible: one clear pixel
    // Design (1,0) of size 4x5 at scale 2 copies device (2,0) of size 8x10, so the @2x part is
    // exactly twice the 1x part.
    QImage part = img.copy(QRect(design.topLeft() * scale, design.size() * scale));
    part.setOffset(design.topLeft() * scale);  // written as the PNG's oFFs chunk
    return part;
}

QString scaledPath(const QString& path, int scale) {
    if (scale == 1) return path;
    const int dot = path.lastIndexOf(u'.');
    return path.left(dot) + QStringLiteral("@%1x").arg(scale) + path.mid(dot);
}

// Smooth transformation is switched off for this one draw so stretched pixels keep hard edges, and
// the caller's hint is put back afterwards. A null src means the whole image.
void stretch(QPainter& p, const QRectF& dst, const QImage& img, const QRectF& src) {
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(dst, img, src.isNull() ? QRectF(img.rect()) : src);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// weight is cast straight to QFont::Weight, so callers must already pass a value on that enum's
// scale.
QFont artFont(int pixelSize, int weight) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// For example, QRectF(0,0,10,10) becomes 0.5..9.5 on each axis, so a one-unit pen centred on it
// covers 0..1 and 9..10 exactly.
QRectF hairlineRect(const QRectF& r) {
    return r.adjusted(0.5, 0.5, -0.5, -0.5);
}

// A zero or negative radius gives a plain rectangle.
QPainterPath roundedPath(const QRectF& r, qreal radius) {
    QPainterPath path;
    if (radius <= 0)
        path.addRect(r);
    else
        path.addRoundedRect(r, radius, radius);
    return path;
}

// The gradient follows span and not the shape, so several shapes can share one gradient.
void fillVertical(QPainter& p, const QPainterPath& shape, const QRectF& span, const QColor& top,
                  const QColor& bottom) {
    QLinearGradient g(span.topLeft(), span.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(shape, g);
}

// Layers in order: the gradient fill, then the highlight clipped to the shape inset by one unit so
// its ends follow the corners, then the border on the half-unit-inset rectangle. save/restore
// keeps the clip from cutting the border. Inner radii are clamped at 0 when radius is small.
void drawSurface(QPainter& p, const QRectF& r, const Surface& s, qreal radius) {
    const QRectF line = hairlineRect(r);
    fillVertical(p, roundedPath(r, radius), r, s.top, s.bottom);
    // Faint highlight one unit inside the top edge.
    p.save();
    p.setClipPath(roundedPath(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1)));
    p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 1),
               QColor(255, 255, 255, s.highlightAlpha));
    p.restore();
    p.setPen(QPen(s.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(line, qMax<qreal>(0, radius - 0.5)));
}

// Uses the same layering as drawSurface: a flat fill, a 150-alpha black line along the top edge
// inside the clip, then the kBorder hairline.
void drawWell(QPainter& p, const QRectF& r, qreal radius, const QColor& fill) {
    p.fillPath(roundedPath(r, radius), fill);
    p.save();
    p.setClipPath(roundedPath(r, radius));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(0, 0, 0, 150));
    p.restore();
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(hairlineRect(r), qMax<qreal>(0, radius - 0.5)));
}

void drawTextCentred(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                     const QColor& colour) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// Two strokes run from the top corners to the bottom centre. Round caps reach half the pen width
// past r.
void drawChevronDown(QPainter& p, const QRectF& r, const QColor& colour, qreal width) {
    QPainterPath path(QPointF(r.left(), r.top()));
    path.lineTo(r.center().x(), r.bottom());
    path.lineTo(r.right(), r.top());
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The tick starts 55% down the left edge, bottoms out 38% across, and ends at the top-right
// corner.
void drawTick(QPainter& p, const QRectF& r, const QColor& colour, qreal width) {
    QPainterPath path(QPointF(r.left(), r.top() + r.height() * 0.55));
    path.lineTo(r.left() + r.width() * 0.38, r.bottom());
    path.lineTo(r.right(), r.top());
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Draws six passes from widest and faintest to narrowest and strongest. Pass i has pen width
// reach*2*i/6 and alpha 0.22*(7-i)/6 times the colour's alpha. So i=6 is 2*reach wide at about
// 0.037, and i=1 is reach/3 wide at 0.22, and the overlaps thicken toward the outline.
void drawGlow(QPainter& p, const QPainterPath& shape, const QColor& colour, qreal reach) {
    p.save();
    p.setBrush(Qt::NoBrush);
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
        QColor c = colour;
        c.setAlphaF(colour.alphaF() * 0.22 * (steps - i + 1) / steps);
        p.setPen(QPen(c, reach * 2 * i / steps, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
    p.restore();
}

// The glow is drawn first, so the solid kRedBright stroke lies on top of it.
QPainterPath drawRedVee(QPainter& p, QPointF left, QPointF apex, QPointF right, int glowAlpha,
                        qreal glowReach, qreal width) {
    QPainterPath vee(left);
    vee.lineTo(apex);
    vee.lineTo(right);
    drawGlow(p, vee, QColor(255, 30, 30, glowAlpha), glowReach);
    p.setPen(QPen(kRedBright, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(vee);
    return vee;
}

}  // namespace vexmo::skins
