// vexmoctl's command line: the options, the shape of every command and the reading of its
// operands (numbers in a range, on or off, colours, file names), without Qt, so that it is the
// same for the tool, the window's side and the fuzz targets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Colour.h"

namespace vexmo {

// Exit statuses of vexmoctl.
enum CtlExit : int {
    kCtlDone = 0,
    kCtlRefused = 1,     // bad usage or a refused value; the reason on stderr
    kCtlNoMouse = 2,     // no mouse found
    kCtlCannotOpen = 3,  // the mouse is there but cannot be opened
    kCtlNoAnswer = 4,    // the window did not take the command in time: nothing was done
    // The window took the command but its result did not come in time.
    kCtlTakenNoAnswer = 5,
};

struct CtlResult {
    int code = kCtlDone;
    std::string out;  // for stdout, ends with a line feed when not empty
    std::string err;  // for stderr, one line ending with a line feed per message
};

struct CtlRequest {
    std::vector<std::string> args;  // the command words, options removed
    bool json = false;
};

// The program's arguments (after its name): the options taken out.
struct CtlCommandLine {
    CtlRequest request;
    bool demo = false;
    bool help = false;  // --help or -h: nothing else is done
    bool version = false;  // --version or -V
    bool verbose = false;  // --verbose or -v: the HID reports on stderr
};
CtlCommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// One command as its words give it.
struct CtlCommandShape {
    std::vector<std::string> words;  // the fixed leading words
    size_t operands;                 // how many operands follow
    bool moreOperands;               // the last operand may be several words (function, macro)
    bool readOnly;
    bool needsMouse;
    const char* usage;
};

struct CtlParsed {
    const CtlCommandShape* shape = nullptr;  // none: error says why
    std::vector<std::string> operands;
    std::optional<int> profileOption;  // show --profile N (0-based slot)
    std::string error;
    // The command's words ("profile import"), for dispatch.
    bool is(const char* first, const char* second = nullptr) const;
};
CtlParsed ParseCommand(const std::vector<std::string>& args);

// Whether the command only reads (status, show, lists) or exports; those never change the
// configuration and need no mouse.
bool IsReadOnly(const CtlRequest& request);
// Whether the command is known and well-formed in its words, without acting.
CtlResult CheckUsage(const CtlRequest& request);
// A refusal: status 1 and the reason as one line on stderr, made safe for the terminal (a word
// the user typed or a file name may hold anything).
CtlResult CtlRefused(const std::string& reason);

// Operands. A plain decimal number of at most nine digits.
std::optional<long> CtlNumber(const std::string& word);
// A number from first to last, or the reason it is not one.
std::optional<int> CtlRanged(const std::string& word, int first, int last, const char* what,
                             std::string& reason);
std::optional<bool> CtlOnOff(const std::string& word);
// "RRGGBB" or "#RRGGBB".
std::optional<Colour> CtlColour(std::string word);

// File operands are named relative to where the tool runs, and are bytes, which need not be
// UTF-8: the tool makes them absolute (base: its working folder) and puts one that is no UTF-8
// in a form the request line carries unchanged; the command takes it back.
void MakeFileOperandsAbsolute(CtlRequest& request, const std::string& base);
std::string FileOperand(const std::string& word);

// The usage text of --help.
std::string CtlUsage();

}  // namespace vexmo
