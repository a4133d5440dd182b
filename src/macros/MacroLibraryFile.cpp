#include "macros/MacroLibraryFile.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/UserText.h"

namespace vexmo {

namespace {

constexpr TextView kHeader = u"[MacroLibrary]";
constexpr TextView kNameKey = u"++++++++MacroItemName=";
constexpr size_t kActionChars = 8;
constexpr size_t kAllActionChars = kActionChars * MacroRecord::kMaxActions;

// "%d" of a 32-bit field (an unsigned value above INT_MAX prints negative, as printf does).
Text dec(uint32_t value) {
    return formatDec(static_cast<int32_t>(value));
}

Text locationFields(const MacroLocation& l) {
    return u"stage=" + formatDec(l.stage) + u";stage0Index=" + formatDec(l.stage0Index) +
           u";stage1Index=" + formatDec(l.stage1Index) + u";stage2Index=" +
           formatDec(l.stage2Index) + u";\n";
}

void appendActions(Text& out, const MacroRecord& record) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    for (const MacroAction& action : record.actions) {
        for (const uint8_t byte : {action.code, action.flags, action.data1, action.data2}) {
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        }
    }
}

// Room for one macro's block without its name.
constexpr size_t kBlockUnits = kAllActionChars + 400;

// Appends one slot's block; every line carries one tab per level.
void appendItemBlock(Text& block, const MacroLocation& location, const MacroItem& item) {
    const Text tabs(static_cast<size_t>(location.stage), u'\t');
    const auto line = [&](TextView text) {
        block += tabs;
        block += text;
    };
    block += tabs;
    block += kNameKey;
    AppendLineSafe(block, item.name);
    block += u'\n';
    line(u"MacroItemLocation:" + locationFields(location));
    line(u"MacroItemIsFolder=" + formatDec(item.isFolder) + u"\n");
    line(u"MacroItemFolderIsOpen=" + formatDec(item.folderIsOpen) + u"\n");
    if (const MacroRecord* record = item.macro.get()) {
        line(u"MacroKeyIndex=" + formatUnsigned(record->macroKeyIndex) + u"\n");
        line(u"MacroKeyLoopType=" + formatUnsigned(record->loopType) + u"\n");
        line(u"MacroKeyLoopNum=" + formatUnsigned(record->loopNum) + u"\n");
        line(u"MacroActionNum=" + formatUnsigned(record->actionNum) + u"\n");
        line(u"MacroCommandActionNum=" + formatUnsigned(record->commandActionNum) + u"\n");
        line(u"AllAction=");
        appendActions(block, *record);
        block += u'\n';
    }
}

// The text after the first "=", which must be followed by at least one character. Leading tabs
// and the key itself are not looked at.
std::optional<TextView> valueOf(TextView line) {
    const size_t eq = line.find(u'=');
    if (eq == TextView::npos || eq + 1 >= line.size()) return std::nullopt;
    return line.substr(eq + 1);
}

// The four numbers after the first four "=" of a location line; each "=" needs a character after
// it. The numbers are kept wide so that out-of-range values cannot wrap into range.
std::optional<std::array<long, 4>> parseLocation(TextView line) {
    std::array<long, 4> values{};
    size_t from = 0;
    for (long& value : values) {
        const size_t eq = line.find(u'=', from);
        if (eq == TextView::npos || eq + 1 >= line.size()) return std::nullopt;
        value = parseDec(line.substr(eq + 1));
        from = eq + 1;
    }
    return values;
}

// The location when it names a slot of the model; indexes the level does not use are ignored.
std::optional<MacroLocation> toSlot(const std::array<long, 4>& v) {
    if (v[0] < 0 || v[0] > 2) return std::nullopt;
    const auto stage = static_cast<int32_t>(v[0]);
    for (int32_t level = 0; level <= stage; ++level) {
        if (v[level + 1] < 0 || v[level + 1] >= MacroLocation::kSlots) return std::nullopt;
    }
    return MacroLocation{stage, static_cast<int32_t>(v[1]),
                         stage >= 1 ? static_cast<int32_t>(v[2]) : 0,
                         stage >= 2 ? static_cast<int32_t>(v[3]) : 0};
}

// Whether the line opens a block: the name line's key after the level's tabs. Used to find the
// next block after a line that could not be placed, and so that no block takes the next block's
// name line for one of its own; otherwise lines are read by position, whatever their keys say.
bool isBlockStart(TextView line) {
    const size_t key = line.find_first_not_of(u'\t');
    return key != TextView::npos && line.substr(key).starts_with(kNameKey);
}

// The lines of a library file, or of the text about to be written, read alike.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line feed (an empty line reads as "\n"); false at the end.
    virtual bool ReadLine(Text& line) = 0;
    // False when a read error or the size limits ended the reading before the end.
    virtual bool Finish() = 0;
};

class FileLines final : public LineSource {
public:
    explicit FileLines(CStdioFileEx& file) : file_(file) {}
    bool ReadLine(Text& line) override { return file_.ReadString(line); }
    bool Finish() override { return file_.Close(); }

private:
    CStdioFileEx& file_;
};

// A text split as the encoded file reader splits the file it would be written to, with the same
// limits on the file's and each line's size.
class TextLines final : public LineSource {
public:
    explicit TextLines(TextView text) : text_(text) {
        failed_ = FileBytesOf(text) > static_cast<size_t>(CStdioFileEx::kMaxFileBytes);
    }
    static size_t FileBytesOf(TextView text) { return 2 + 2 * text.size(); }

    bool ReadLine(Text& line) override {
        line.clear();
        if (failed_ || at_ >= text_.size()) return false;
        const size_t lf = text_.find(u'\n', at_);
        const size_t end = lf == TextView::npos ? text_.size() : lf;
        if (end - at_ > CStdioFileEx::kMaxLineUnits) {
            failed_ = true;
            return false;
        }
        line.assign(text_.substr(at_, end - at_));
        at_ = lf == TextView::npos ? text_.size() : lf + 1;
        if (line.empty()) line = u"\n";
        return true;
    }
    bool Finish() override { return !failed_; }

private:
    TextView text_;
    size_t at_ = 0;
    bool failed_ = false;
};

// Hands out the lines in order. Inside a block, the name line of the next block is never taken
// for one of this block's lines: it is kept for the next block.
class LineReader {
public:
    explicit LineReader(LineSource& source) : source_(source) {}

    // False at the end.
    bool next() {
        if (held_) {
            held_ = false;
            return true;
        }
        return source_.ReadLine(line_);
    }
    // The current line is read again by the next next().
    void hold() { held_ = true; }
    // The next line of the block being read; false at the end and at the next block's name line.
    bool nextInBlock() {
        if (!next()) return false;
        if (isBlockStart(line_)) {
            hold();
            return false;
        }
        return true;
    }
    const Text& line() const { return line_; }

    std::optional<long> nextNumber() {
        if (!nextInBlock()) return std::nullopt;
        const auto value = valueOf(line_);
        if (!value) return std::nullopt;
        return parseDec(*value);
    }
    std::optional<std::array<long, 4>> nextLocation() {
        if (!nextInBlock()) return std::nullopt;
        return parseLocation(line_);
    }

private:
    LineSource& source_;
    Text line_;
    bool held_ = false;
};

// Reads the macro part of a block after its four item lines; nullptr when a line is malformed.
std::unique_ptr<MacroRecord> readRecord(LineReader& reader, TextView name) {
    auto record = std::make_unique<MacroRecord>();
    record->name = Text(name);
    std::array<long, 5> numbers{};
    for (long& number : numbers) {
        const auto value = reader.nextNumber();
        if (!value) return nullptr;
        number = *value;
    }
    const auto [keyIndex, loopType, loopNum, actionNum, commandActionNum] = numbers;
    // More used actions than a record holds cannot be stored.
    if (actionNum < 0 || actionNum > static_cast<long>(MacroRecord::kMaxActions)) return nullptr;
    record->macroKeyIndex = static_cast<uint32_t>(keyIndex);
    record->loopType = static_cast<uint8_t>(loopType);
    record->loopNum = static_cast<uint8_t>(loopNum);
    record->actionNum = static_cast<uint32_t>(actionNum);
    record->commandActionNum = static_cast<uint8_t>(commandActionNum);

    if (!reader.nextInBlock()) return nullptr;
    const auto actions = valueOf(reader.line());
    if (!actions || actions->size() != kAllActionChars) return nullptr;
    for (size_t i = 0; i < MacroRecord::kMaxActions; ++i) {
        std::array<uint8_t, 4> bytes{};
        for (size_t b = 0; b < bytes.size(); ++b) {
            bytes[b] = static_cast<uint8_t>(parseHex(actions->substr(i * kActionChars + 2 * b, 2)));
        }
        record->actions[i] = {bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    return record;
}

// The slot a block for this location takes: its own, or when that is used already, the first
// free slot of the same row; none when the row is full.
std::optional<MacroLocation> freeSlotFor(const MacroLibrary& library,
                                         const MacroLocation& location) {
    if (!library.ItemAt(location)->isUsed()) return location;
    for (int i = 0; i < MacroLocation::kSlots; ++i) {
        MacroLocation slot = location;
        (location.stage == 0   ? slot.stage0Index
         : location.stage == 1 ? slot.stage1Index
                               : slot.stage2Index) = i;
        if (!library.ItemAt(slot)->isUsed()) return slot;
    }
    return std::nullopt;
}

enum class BlockRead { Stored, NoRoom, Malformed };

// Reads the block whose name line is the current line and stores its item.
BlockRead readBlock(LineReader& reader, MacroLibrary& library, MacroLibraryReadResult& result) {
    const auto nameValue = valueOf(reader.line());
    if (!nameValue) return BlockRead::Malformed;
    const Text name(*nameValue);
    const auto fields = reader.nextLocation();
    if (!fields) return BlockRead::Malformed;
    const auto location = toSlot(*fields);
    if (!location) return BlockRead::Malformed;
    const auto isFolder = reader.nextNumber();
    if (!isFolder) return BlockRead::Malformed;
    const auto folderIsOpen = reader.nextNumber();
    if (!folderIsOpen) return BlockRead::Malformed;
    std::unique_ptr<MacroRecord> record;
    if (*isFolder == 0) {
        record = readRecord(reader, name);
        if (record == nullptr) return BlockRead::Malformed;
    }
    const auto slot = freeSlotFor(library, *location);
    if (!slot) return BlockRead::NoRoom;
    if (!(*slot == *location)) ++result.movedItems;
    if (record == nullptr) {
        library.SetFolderItem(*slot, name, static_cast<int32_t>(*folderIsOpen));
    } else {
        library.SetMacroItem(*slot, name, std::move(record));
    }
    ++result.items;
    return BlockRead::Stored;
}

// Reads the items into the library. After a good header the next line is a name line whatever
// its key says; after a line that cannot be placed, lines are passed over up to the next line
// that opens a block.
void readItems(LineReader& reader, MacroLibrary& library, MacroLibraryReadResult& result) {
    bool inStep = result.headerRead;
    while (reader.next()) {
        if (!inStep && !isBlockStart(reader.line())) {
            ++result.skippedLines;
            continue;
        }
        switch (readBlock(reader, library, result)) {
            case BlockRead::Stored:
                inStep = true;
                break;
            case BlockRead::NoRoom:
                ++result.droppedBlocks;
                inStep = true;
                break;
            case BlockRead::Malformed:
                ++result.droppedBlocks;
                inStep = false;
                break;
        }
    }
}

// New macros must never take an identifier the library already uses (a hand-edited or damaged
// file may carry a stale counter), and 0 means "no macro" to the buttons.
void keepNextKeyIndexFresh(MacroLibrary& library) {
    uint32_t next = std::max<uint32_t>(library.nextKeyIndex(), 1);
    library.ForEachUsedSlot([&](const MacroLocation&, const MacroItem& item) {
        if (item.macro != nullptr && item.macro->macroKeyIndex < UINT32_MAX) {
            next = std::max(next, item.macro->macroKeyIndex + 1);
        }
    });
    library.setNextKeyIndex(next);
}

// Reads a library from its lines; the library is cleared first.
void readLibrary(LineSource& source, MacroLibrary& library, MacroLibraryReadResult& result) {
    library.Clear();
    LineReader reader(source);
    if (reader.next()) {
        if (reader.line() != kHeader) {
            reader.hold();  // perhaps a block's name line
        } else if (const auto nextKeyIndex = reader.nextNumber()) {
            library.setNextKeyIndex(static_cast<uint32_t>(*nextKeyIndex));
            if (const auto selected = reader.nextLocation()) {
                result.headerRead = true;
                result.selected = toSlot(*selected).value_or(MacroLocation::none());
            }
        }
    }
    readItems(reader, library, result);
    result.cutShort = !source.Finish();
    result.success = result.complete() && result.movedItems == 0;
    keepNextKeyIndexFresh(library);
    result.nextKeyIndex = library.nextKeyIndex();
}

Text libraryText(const MacroLibrary& library, const MacroLocation& selected) {
    Text text = Text(kHeader) + u"\nMacroKeyIndex=" + dec(library.nextKeyIndex()) +
                u"\nSelect Locaton:" + locationFields(selected);
    // Folders take far less; names are counted on top.
    text.reserve(text.size() + static_cast<size_t>(library.UsedSlotCount()) * kBlockUnits);
    library.ForEachUsedSlot([&](const MacroLocation& location, const MacroItem& item) {
        appendItemBlock(text, location, item);
    });
    return text;
}

}  // namespace

MacroLibraryWrite WriteMacroLibraryFile(const std::string& path, const MacroLibrary& library,
                                        const MacroLocation& selected) {
    const Text text = libraryText(library, selected);
    if (TextLines::FileBytesOf(text) > kMacroLibraryMaxBytes) return MacroLibraryWrite::TooLarge;
    // Read back as the file would be, before the old file is replaced.
    MacroLibrary back;
    TextLines lines(text);
    MacroLibraryReadResult reread;
    reread.opened = true;
    readLibrary(lines, back, reread);
    if (!reread.success || reread.items != library.UsedSlotCount())
        return MacroLibraryWrite::NotReadable;

    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::kCreateFlags)) return MacroLibraryWrite::Failed;
    const bool written = file.WriteString(text);
    return file.Close() && written ? MacroLibraryWrite::Written : MacroLibraryWrite::Failed;
}

MacroLibraryReadResult ReadMacroLibraryFile(const std::string& path, MacroLibrary& library) {
    MacroLibraryReadResult result;
    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::kReadFlags)) {
        result.openFailure = file.openFailure();
        result.nextKeyIndex = library.nextKeyIndex();
        return result;
    }
    result.opened = true;
    FileLines lines(file);
    readLibrary(lines, library, result);
    return result;
}

size_t MacroLibraryFileBytes(const MacroLibrary& library, const MacroLocation& selected) {
    return TextLines::FileBytesOf(libraryText(library, selected));
}

size_t MacroItemFileBytesAtMost(const MacroItem& item) {
    MacroItem widest;
    widest.name = item.name;
    widest.isFolder = item.isFolder;
    widest.folderIsOpen = item.folderIsOpen;
    if (item.macro != nullptr) {
        widest.macro = std::make_unique<MacroRecord>(*item.macro);
        widest.macro->macroKeyIndex = UINT32_MAX;
    }
    const MacroLocation deepest = MacroLocation::level2(
        MacroLocation::kSlots - 1, MacroLocation::kSlots - 1, MacroLocation::kSlots - 1);
    Text block;
    appendItemBlock(block, deepest, widest);
    return 2 * block.size();
}

}  // namespace vexmo
