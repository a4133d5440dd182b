/*
 * Draws and handles a fixed seven-row profile menu on the popup base. Row geometry comes from
 * design units multiplied by the UI scale, and texts are stored by row. Hover, click and
 * right-click each map a client point to a row with RowAt before acting. OnHover stores hotRow_,
 * which DrawItems reads to highlight a row.
 */
#include "settings/CComboProfilePopup.h"

#include <QPainter>

#include "ui/UiEnvironment.h"
#include "ui/UiText.h"

namespace vexmo {

namespace {
constexpr Colour kGreyText = 0xB4B4B4;
constexpr Colour kWhiteText = 0xFFFFFF;
constexpr Colour kCurrentFill = makeColour(120, 0, 0);
constexpr Colour kHotFill = makeColour(55, 55, 55);
constexpr Colour kRowFill = makeColour(31, 31, 31);
constexpr Colour kAddFill = makeColour(73, 0, 0);
constexpr int kTextIndent = 10;
const QRect kTitleSource(0, 0, 230, 25);

// Truncates toward zero: 25 units at scale 1.5 give 37.
int scaled(double units) {
    return static_cast<int>(units * ui::Env().uiScale);
}
}  // namespace

CComboProfilePopup::CComboProfilePopup(Text title, std::array<Text, 5> names, int currentRow,
                                       Text addText)
    : ui::CWndPopup(kKind), currentRow_(currentRow) {
    setName("CComboProfilePopup");
    // texts_ is indexed by row minus one: index 0 holds the title, 1 to 5 the names, and 6
    // (kAddRow - 1) the add text.
    texts_[0] = std::move(title);
    for (size_t i = 0; i < names.size(); ++i)
        texts_[i + 1] = std::move(names[i]);
    texts_[kAddRow - 1] = std::move(addText);
    title_ = ui::LoadSkinImage("skins/header2_nr.png");
}

bool CComboProfilePopup::Open(platform::Window* owner, const QPoint& topLeft, int ownerControlId) {
    SetDesignWidth(kDesignWidth);
    const Rect bound{topLeft.x(), topLeft.y(), topLeft.x() + scaled(kDesignWidth),
                     topLeft.y() + scaled(kDesignHeight)};
    // The bound gives the initial geometry; the explicit resize below sets the menu's own height.
    if (!Create(owner, bound, kChoiceMessage, ownerControlId)) return false;
    // The rows are taller than the base's items: the menu takes its own height.
    resize(QSize(scaled(kDesignWidth), scaled(kDesignHeight)));
    invalidate();
    return true;
}

QRect CComboProfilePopup::RowRect(int row) {
    // Rows start one unit down, and each bottom is the next row's top minus one so rows never
    // overlap. At scale 1, row 1 spans 1 to 25 and row 7 spans 151 to 175, inside the 177-unit
    // height.
    const int top = scaled(1 + kRowHeight * (row - 1));
    return QRect(QPoint(0, top),
                 QPoint(scaled(kDesignWidth) - 1, scaled(1 + kRowHeight * row) - 1));
}

// A point above row 1 or below row 7, such as client y 0, gives 0.
int CComboProfilePopup::RowAt(const QPoint& point) const {
    for (int row = 1; row <= kRows; ++row) {
        if (RowRect(row).contains(point)) return row;
    }
    return 0;
}

const Text& CComboProfilePopup::RowText(int row) const {
    static const Text kNone;
    // Out-of-range rows get a static empty text, so callers see them as unnamed.
    return row >= 1 && row <= kRows ? texts_[static_cast<size_t>(row - 1)] : kNone;
}

void CComboProfilePopup::DrawItems(QPainter& painter, const QRect&) {
    const unsigned format =
        ui::kTextLeft | ui::kTextVCenter | ui::kTextSingleLine | ui::kTextEndEllipsis;
    const auto drawText = [&](int row, Colour colour) {
        const QRect rect = RowRect(row).adjusted(scaled(kTextIndent), 0, 0, 0);
        ui::DrawText(painter, font(), RowText(row), rect, colour, format);
    };
    // The header image is drawn from its 230×25 source into row 1, and the grey title text is
    // drawn over it.
    title_.draw(painter, RowRect(kTitleRow), kTitleSource);
    drawText(kTitleRow, kGreyText);
    for (int row = kFirstProfileRow; row < kAddRow; ++row) {
        const bool named = !RowText(row).empty();
        Colour fill = kRowFill;
        Colour text = kGreyText;
        // The current-profile fill takes precedence over hover, and the current row keeps grey
        // text.
        if (named && row == currentRow_) {
            fill = kCurrentFill;
        } else if (named && row == hotRow_) {
            fill = kHotFill;
            text = kWhiteText;
        }
        painter.fillRect(RowRect(row), ui::ToQColor(fill));
        // Unnamed positions are still filled, so they show as empty bands.
        if (named) drawText(row, text);
    }
    painter.fillRect(RowRect(kAddRow), ui::ToQColor(kAddFill));
    // The add row is always drawn, and its text turns white only while hovered.
    drawText(kAddRow, hotRow_ == kAddRow ? kWhiteText : kGreyText);
}

bool CComboProfilePopup::OnHover(const QPoint& point) {
    const int row = RowAt(point);
    // Returns true only when the hot row changes, including a move off all rows to 0.
    if (row == hotRow_) return false;
    hotRow_ = row;
    return true;
}

bool CComboProfilePopup::OnChoose(const QPoint& point) {
    const int row = RowAt(point);
    // Accepts any row below the title that has text, which includes the add row; the title and
    // unnamed positions send nothing.
    if (row > kTitleRow && !RowText(row).empty()) {
        SendToOwner(kChoiceMessage, kClickCode, row);
    }
    return false;
}

bool CComboProfilePopup::OnRightClick(const QPoint& point) {
    const int row = RowAt(point);
    // Unlike a click, a right-click ignores the title and the add row.
    if (row >= kFirstProfileRow && row < kAddRow && !RowText(row).empty()) {
        SendToOwner(kChoiceMessage, kRightClickCode, row);
    }
    return false;
}

}  // namespace vexmo
