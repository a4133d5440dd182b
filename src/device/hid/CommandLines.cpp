/*
 * Keeps a partial line across pieces; an overlong line only raises a flag, which drops it at its
 * line feed.
 */
#include "device/hid/CommandLines.h"

namespace vexmo::hid {

void CommandLines::feed(std::string_view piece, const LineHandler& onLine) {
    for (const char c : piece) {
        if (c == '\n') {
            if (!overlong_) onLine(line_);
            line_.clear();
            overlong_ = false;
        } else if (line_.size() < kMaxLine) {
            line_ += c;
        } else {
            overlong_ = true;
        }
    }
}

}  // namespace vexmo::hid
