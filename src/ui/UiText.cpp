/*
 * Builds the interface's fonts and draws text with the classic format flags. Every font comes
 * through MakeFont, which first registers fallback faces and substitutions once per process.
 * MakeCellFont then resizes a font so that its character cell, read from the face's own tables and
 * cached by family, matches the height asked for. DrawText turns the format flags into Qt's
 * alignment flags and reports each text and its box to TextFitProbe before drawing. It elides
 * single lines that carry an ellipsis flag; TextIsCut repeats that test without drawing.
 */
#include "ui/UiText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/Services.h"
#include "ui/TextFitProbe.h"
#include "ui/UiEnvironment.h"

namespace vexmo::ui {

namespace {

constexpr const char16_t* kSongFace = u"\u5B8B\u4F53";
constexpr const char* kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kTahomaBoldFile = "/usr/share/wine/fonts/tahomabd.ttf";

void RegisterFallbacks() {
    static std::once_flag once;
    // call_once runs the registration a single time per process, even when several threads make
    // their first fonts at once.
    std::call_once(once, [] {
        // The layouts are sized for Tahoma. A desktop without it gets the metric-compatible face
        // of the Debian package fonts-wine when that is installed; else the narrowest fallback.
        if (!QFontDatabase::hasFamily("Tahoma")) {
            for (const char* file : {kTahomaFile, kTahomaBoldFile})
                if (std::filesystem::exists(file)) QFontDatabase::addApplicationFont(file);
        }
        const QStringList cjk = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "DejaVu Sans"};
        QFont::insertSubstitutions(QStringLiteral(u"\u5B8B\u4F53"), cjk);
        QFont::insertSubstitutions("SimSun", cjk);
        QFont::insertSubstitutions("Tahoma",
                                   {"DejaVu Sans Condensed", "DejaVu Sans", "WenQuanYi Micro Hei"});
    });
}

// Character cell height of a face per pixel of em (usWinAscent + usWinDescent over units per
// em), from its tables; 0 when the tables cannot be read.
double CellPerEm(const QFont& font) {
    static std::mutex mutex;
    static std::map<QString, double> known;
    const QString family = QFontInfo(font).family();
    std::lock_guard lock(mutex);
    // Each family is measured once; a 0 is cached too, so a face whose tables cannot be read is
    // not read again.
    if (auto it = known.find(family); it != known.end()) return it->second;
    double ratio = 0;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    // These sizes keep the two-byte reads at offsets 74 and 76 of OS/2 and at 18 of head inside
    // the tables.
    if (os2.size() >= 78 && head.size() >= 20) {
        const int unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
        const int cell = qFromBigEndian<quint16>(os2.constData() + 74) +
                         qFromBigEndian<quint16>(os2.constData() + 76);
        if (unitsPerEm > 0 && cell > 0) ratio = double(cell) / unitsPerEm;
    }
    known.emplace(family, ratio);
    return ratio;
}

}  // namespace

QFont MakeFont(const Text& face, int pixelHeight, int weight) {
    RegisterFallbacks();
    QFont font(ToQString(face));
    font.setPixelSize(std::max(1, pixelHeight));
    // A weight of 0 or below leaves the face's default; other weights are held to 100..900.
    if (weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont MakeCellFont(const Text& face, int cellHeight, int weight) {
    QFont font = MakeFont(face, cellHeight, weight);
    // The Chinese face's cell is its em; the faces standing in for it keep that size, which
    // keeps them legible. Every other face is sized by its own tables.
    if (face == kSongFace || face == u"SimSun") return font;
    const double ratio = CellPerEm(font);
    // With a ratio of 1.25, a 16-pixel cell gives lround(12.8) = 13 pixels of em; a ratio of 0
    // keeps the cell height as the pixel size.
    if (ratio > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / ratio))));
    return font;
}

QFont MakeControlFont() {
    const UiFont& ui = Env().uiFont;
    return MakeCellFont(ui.face, ui.height);
}

QFont MakeEditFieldFont(double points) {
    const platform::Services& services = platform::services();
    // At 8 points, UiScale 1.5, a font factor of 1 and 96 DPI, this is 8 * 1.5 * 96 / 72 = 16
    // pixels.
    const double pixels =
        points * Env().uiScale / services.fontDpiFactor() * services.logicalDpiY() / 72.0;
    return MakeFont(u"Tahoma", static_cast<int>(std::lround(pixels)));
}

QFont MakeDialogFont(int logicalDpiY) {
    // Integer division: at 96 DPI this is 960 / 72 = 13 pixels.
    return MakeFont(Env().uiFont.face, logicalDpiY * 10 / 72, 600);
}

QColor ToQColor(Colour colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

void DrawText(QPainter& painter, const QFont& font, const Text& text, const QRect& rect,
              Colour colour, unsigned format) {
    if (text.empty() || rect.isEmpty()) return;
    // Centring wins when both horizontal flags are set.
    int flags = (format & kTextCenter)  ? Qt::AlignHCenter
                : (format & kTextRight) ? Qt::AlignRight
                                        : Qt::AlignLeft;
    QString string = ToQString(text);
    const bool wrap = (format & kTextWordBreak) != 0 && (format & kTextSingleLine) == 0;
    if (wrap) {
        // Wrapped text is centred as a block when vertical centring is asked for.
        flags |= Qt::TextWordWrap | ((format & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop);
        TextFitProbe::Record(font, string, rect, flags);
    } else {
        flags |= (format & kTextVCenter)  ? Qt::AlignVCenter
                 : (format & kTextBottom) ? Qt::AlignBottom
                                          : Qt::AlignTop;
        flags |= Qt::TextSingleLine;
        // The probe sees the whole string before any eliding, so it reports texts that overflow
        // even when they are drawn with an ellipsis.
        TextFitProbe::Record(font, string, rect, flags);
        if (format & (kTextWordEllipsis | kTextEndEllipsis)) {
            string = QFontMetrics(font).elidedText(string, Qt::ElideRight, rect.width());
        }
    }
    painter.setFont(font);
    painter.setPen(ToQColor(colour));
    painter.drawText(rect, flags, string);
}

bool TextIsCut(const QFont& font, const Text& text, const QRect& rect, unsigned format) {
    const bool wrap = (format & kTextWordBreak) != 0 && (format & kTextSingleLine) == 0;
    // Mirrors DrawText: wrapped text, and text without an ellipsis flag, are never cut.
    if (text.empty() || wrap || (format & (kTextWordEllipsis | kTextEndEllipsis)) == 0)
        return false;
    const QString string = ToQString(text);
    return QFontMetrics(font).elidedText(string, Qt::ElideRight, rect.width()) != string;
}

unsigned ButtonTextFormat(int alignment) {
    // Any value other than 1 or 2 aligns left; alignment 1 gives 0x1 | 0x20 | 0x4 | 0x40000 =
    // 0x40025.
    const unsigned align = alignment == 1 ? kTextCenter : alignment == 2 ? kTextRight : kTextLeft;
    return align | kTextSingleLine | kTextVCenter | kTextWordEllipsis;
}

}  // namespace vexmo::ui
