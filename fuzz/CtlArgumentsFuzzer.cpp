// Feeds arbitrary command lines to vexmoctl's argument reading: the bytes split at each NUL are
// the program's arguments. Every command is parsed as the tool parses it, its operands read as
// its command reads them (numbers, colours, on/off, file names, button functions and their key
// combinations), and what is accepted must hold: a function is one the window makes and its
// stable name reads back as the same code, a file name comes back as its bytes, a refusal is one
// line with nothing raw for the terminal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/LanguageTable.h"
#include "base/UserText.h"
#include "buttons/ButtonCatalogue.h"
#include "buttons/FunctionNames.h"
#include "ctl/CtlArguments.h"
#include "macros/MacroLibrary.h"

namespace {

using namespace vexmo;

void check(bool holds) {
    if (!holds) std::abort();
}

// A refusal reaches the terminal as one line of printable text.
void checkRefusal(const CtlResult& result) {
    check(result.code == kCtlRefused && result.out.empty());
    check(!result.err.empty() && result.err.back() == '\n');
    for (size_t i = 0; i + 1 < result.err.size(); ++i) {
        const auto c = static_cast<unsigned char>(result.err[i]);
        check(c >= 0x20 && c != 0x7F);
    }
    check(TerminalSafe(result.err.substr(0, result.err.size() - 1)) ==
          result.err.substr(0, result.err.size() - 1));
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t blank = text.find(' ', start);
        if (blank == std::string::npos) blank = text.size();
        if (blank > start) out.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    return out;
}

void checkFunction(const std::vector<std::string>& operands, const LanguageTable& language,
                   const MacroLibrary& library) {
    const std::vector<std::string> function(operands.begin() + 1, operands.end());
    const FunctionParse parsed = ParseFunction(function, language, library);
    if (!parsed.choice) {
        check(!parsed.error.empty());
        checkRefusal(CtlRefused(parsed.error));
        return;
    }
    const ButtonFunction& chosen = parsed.choice->function;
    check(IsCatalogueCode(chosen.code));
    ButtonAssignment button{chosen.name, chosen.code, 0, {}};
    if (parsed.choice->macro != nullptr) button.macroKeyIndex = parsed.choice->macro->macroKeyIndex;
    const std::string stable = StableFunctionName(button, library);
    const FunctionParse again = ParseFunction(words(stable), language, library);
    check(again.choice.has_value());
    check(again.choice->function.code == chosen.code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LanguageTable* language = [] {
        auto* made = new LanguageTable;
        made->setFromBuiltin(BuiltinLanguage::English, false);
        return made;
    }();
    static const MacroLibrary* library = [] {
        auto* made = new MacroLibrary;
        MacroLocation folder;
        made->AddFolder(u"Games", folder);
        for (const char16_t* name : {u"Burst", u"Reload"}) {
            MacroLocation at = folder;
            made->AddMacro(name, at);
            MacroLocation root;
            made->AddMacro(name, root);
        }
        return made;
    }();

    std::vector<std::string> arguments;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= bytes.size() && arguments.size() < 64) {
        size_t nul = bytes.find('\0', start);
        if (nul == std::string::npos) nul = bytes.size();
        arguments.push_back(bytes.substr(start, nul - start));
        start = nul + 1;
    }

    const CtlCommandLine line = ReadCommandLine(arguments);
    CtlRequest request = line.request;
    const CtlParsed parsed = ParseCommand(request.args);
    const CtlResult usage = CheckUsage(request);
    check((parsed.shape != nullptr) == (usage.code == kCtlDone));
    check(IsReadOnly(request) == (parsed.shape != nullptr && parsed.shape->readOnly));
    if (parsed.shape == nullptr) {
        checkRefusal(usage);
        return 0;
    }
    check(parsed.operands.size() >= parsed.shape->operands);
    if (parsed.profileOption) check(*parsed.profileOption >= 0 && *parsed.profileOption < 5);

    // The operands, as each command reads them.
    std::string reason;
    for (const std::string& operand : parsed.operands) {
        if (const auto n = CtlRanged(operand, 1, 8, "the level", reason)) {
            check(*n >= 1 && *n <= 8);
        } else {
            checkRefusal(CtlRefused(reason));
        }
        if (const auto colour = CtlColour(operand)) check((*colour >> 24) == 0);
        CtlOnOff(operand);
    }
    if (parsed.is("button")) checkFunction(parsed.operands, *language, *library);
    if (parsed.is("profile", "export") || parsed.is("profile", "import")) {
        const std::string given = request.args.back();
        MakeFileOperandsAbsolute(request, "/work/dir");
        const std::string absolute = given.starts_with('/') ? given : "/work/dir/" + given;
        check(FileOperand(request.args.back()) == absolute);
        // What the request line carries is UTF-8 (or the escaped form, plain ASCII).
        check(toUtf8(fromUtf8(request.args.back())) == request.args.back());
    }
    return 0;
}
