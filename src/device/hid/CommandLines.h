// Splits text that arrives in pieces (from a FIFO or a pipe) into command lines. A line longer
// than kMaxLine is no command and is dropped up to its line feed; a line without its line feed
// waits for the next piece.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vexmo::hid {

class CommandLines {
public:
    static constexpr size_t kMaxLine = 4096;
    using LineHandler = std::function<void(const std::string& line)>;

    // Hands each line the piece completes to onLine, without its line feed.
    void feed(std::string_view piece, const LineHandler& onLine);

private:
    std::string line_;
    bool overlong_ = false;
};

}  // namespace vexmo::hid
