// What the action list shows: its rows, each an icon and a text. The owner of the list describes
// its data through this, so the toolkit list knows nothing of what the rows stand for.
#pragma once

#include "base/Text.h"

namespace vexmo::ui {

class ActionRowsView {
public:
    enum class Icon { Time, Up, Down };
    struct Row {
        Icon icon = Icon::Time;
        Text text;
    };

    virtual ~ActionRowsView() = default;
    virtual int RowCount() const = 0;
    virtual Row RowAt(int row) const = 0;
};

}  // namespace vexmo::ui
