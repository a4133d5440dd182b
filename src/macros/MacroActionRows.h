// The action list's rows for one macro: a clock for a delay, an arrow up for a release, down for
// a press, with the action's text. The list does not own the macro.
#pragma once

#include <algorithm>

#include "macros/MacroActionText.h"
#include "ui/ActionRowsView.h"

namespace vexmo {

class MacroActionRows : public ui::ActionRowsView {
public:
    explicit MacroActionRows(KeyNameFn keyName) : keyName_(std::move(keyName)) {}

    // Shows a macro (null for none).
    void SetMacro(const MacroRecord* macro) { macro_ = macro; }
    const MacroRecord* macro() const { return macro_; }

    int RowCount() const override {
        return macro_ == nullptr ? 0
                                 : static_cast<int>(std::min<size_t>(macro_->actionNum,
                                                                     MacroRecord::kMaxActions));
    }
    Row RowAt(int row) const override {
        const MacroAction& action = macro_->actions[row];
        const Icon icon = action.code < 8 ? Icon::Time : action.isRelease() ? Icon::Up : Icon::Down;
        return {icon, MacroActionText(action, keyName_)};
    }

private:
    KeyNameFn keyName_;
    const MacroRecord* macro_ = nullptr;
};

}  // namespace vexmo
