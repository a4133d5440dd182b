// Records every text the toolkit lays out while a probe lives, with the box it must fit, so a
// test can name each text wider than its box. One probe at a time, on the window thread.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <vector>

#include "base/Text.h"

namespace vexmo::ui {

struct LaidOutText {
    Text text;
    QRect box;
    QSize needed;  // width of the single line, or the wrapped block's size
    bool wraps = false;
    QString family;
    int pixelSize = 0;
    int flags = 0;  // Qt's alignment and wrapping flags it was drawn with
    bool fits() const { return needed.width() <= box.width() && needed.height() <= box.height(); }
    // Where the text lies: its needed size placed in the box as the alignment puts it.
    QRect drawn() const;
};

class TextFitProbe {
public:
    TextFitProbe();
    ~TextFitProbe();
    TextFitProbe(const TextFitProbe&) = delete;
    TextFitProbe& operator=(const TextFitProbe&) = delete;

    const std::vector<LaidOutText>& texts() const { return texts_; }
    // The texts that do not fit, each once.
    std::vector<LaidOutText> overflowing() const;

    // Called by the text drawing for each text it lays out.
    static void Record(const QFont& font, const QString& text, const QRect& box, int flags);

private:
    std::vector<LaidOutText> texts_;
};

}  // namespace vexmo::ui
