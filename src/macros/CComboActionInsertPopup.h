// The menu of the macro manager's insert button: left, right or middle click, a delay or a key.
// A choice reports its code (0..4) as the first code byte of message 1167.
#pragma once

#include "base/LanguageTable.h"
#include "ui/CWndPopup.h"

namespace vexmo {

class CComboActionInsertPopup : public ui::CWndPopup {
public:
    static constexpr int kKind = 14;
    static constexpr int kDesignWidth = 118;
    static constexpr uint32_t kChosenMessage = 1167;
    enum Code { kLeftClick = 0, kRightClick = 1, kMiddleClick = 2, kDelay = 3, kKey = 4 };

    explicit CComboActionInsertPopup(const LanguageTable& language);

protected:
    void BuildItems() override;
    void DrawItems(QPainter& painter, const QRect&) override { DrawStandardItems(painter); }
    bool OnHover(const QPoint& point) override { return StandardHover(point); }
    bool OnChoose(const QPoint& point) override;

private:
    const LanguageTable& language_;
};

}  // namespace vexmo
