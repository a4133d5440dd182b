/*
 * Writes one profile record as a "[Setting]" header and a fixed sequence of key=value lines, with
 * bytes as two hex digits and lists joined by bars, and reads it back. profileText and readRecord
 * must keep the same order of lines, because reading goes by position and takes keys only for the
 * named values. LoadProfileFile sits above ReadProfile and falls back to the slot's defaults. It
 * records in the model's problems what was set aside, left alone or could not be written.
 */
#include "settings/ProfileFile.h"

#include "base/CStdioFileEx.h"
#include "base/UserText.h"
#include "settings/ConfigModel.h"
#include "settings/SetAside.h"

namespace vexmo {

namespace {

// Each macro action is four bytes of two hex digits, so a button's AllAction value holds eight
// digits per action slot.
constexpr size_t kActionDigits = MacroRecord::kMaxActions * 8;

// ---- writing ----

Text hex2(unsigned v) {
    // Only the low byte is formatted, so 0x1A5 is written as the digits of 0xA5.
    return formatHex2(v & 0xFF);
}

Text rgb(Colour c) {
    return hex2(redOf(c)) + hex2(greenOf(c)) + hex2(blueOf(c));
}

Text bytes3(const std::array<uint8_t, 3>& b) {
    return hex2(b[0]) + hex2(b[1]) + hex2(b[2]);
}

// Ten formatted values separated by bars, then end.
template <typename T, typename F>
Text list10(const std::array<T, 10>& values, F format, std::u16string_view end) {
    Text out;
    for (size_t k = 0; k < values.size(); ++k) {
        if (k > 0) out += u'|';
        out += format(values[k]);
    }
    out += end;
    return out;
}

// Ten bytes of two hex digits with bars between them make 29 characters, then end follows.
Text byteList(const std::array<uint8_t, 10>& v, std::u16string_view end = {}) {
    return list10(
        v, [](uint8_t b) { return hex2(b); }, end);
}

// Keys are the writer's own (with their indenting tabs) except those of the named values, which a
// file may have given; values may hold anything. Neither may split or corrupt its line.
Text profileText(const ProfileRecord& r) {
    Text t = u"[Setting]\n";
    // Each line is the key, "=", the value made line-safe and a line feed. The key is appended as
    // given, which is why the named values' keys go through LineSafe before this.
    auto line = [&t](std::u16string_view key, const Text& value) {
        t.append(key);
        t += u'=';
        AppendLineSafe(t, value);
        t += u'\n';
    };
    for (const NamedValue& nv : r.namedValues)
        line(LineSafe(nv.key), nv.value);
    line(u"DPIOffOnFlagValue", hex2(r.dpiOffOnFlag));
    for (int k = 0; k < ProfileRecord::kDpiLevels; ++k)
        line(u"\tXYSetting" + formatDec(k + 1) + u"Value", formatHex4(r.xySetting[k]));
    line(u"\tCurrentDPILevelValue", hex2(r.currentDpiLevel));
    for (int k = 0; k < ProfileRecord::kDpiLevels; ++k)
        line(u"\tDPILevelIndication" + formatDec(k) + u"Valuer", rgb(r.dpiLevelIndication[k]));
    line(u"\tAngleSnapValue", hex2(r.angleSnap));
    line(u"\tLiftDetectionValue", hex2(r.liftDetection));
    line(u"PollingRateName", r.pollingRateName);
    line(u"\tPollingRateValue", bytes3(r.pollingRateValue));
    line(u"Lighting1Name", r.lighting1Name);
    line(u"\tLighting1ModeValue", bytes3(r.lighting1ModeValue));
    line(u"\tLighting1OffOn", hex2(r.lighting1OffOn));
    line(u"\tLighting1Speed", byteList(r.lighting1Speed));
    line(u"\tLighting1Brightness", byteList(r.lighting1Brightness));
    Text selected, colours;
    for (int m = 0; m < ProfileRecord::kModes; ++m) {
        // The ten modes' lists are run together, each closed by ";", so every byte sits three
        // characters after the one before and the reader can index straight through. Colours
        // likewise take seven characters each.
        selected += byteList(r.lighting1ColorSelected[m], u";");
        colours += list10(r.lighting1FixedColor[m], rgb, u";");
    }
    line(u"\tLighting1ColorSelected", selected);
    line(u"\tLighting1FixedColor", colours);
    line(u"\tLighting1Direction", byteList(r.lighting1Direction));
    line(u"Lighting2Name", r.lighting2Name);
    line(u"\tLighting2ModeValue", bytes3(r.lighting2ModeValue));
    line(u"\tLighting2OffOn", hex2(r.lighting2OffOn));
    line(u"\tLighting2Speed", hex2(r.lighting2Speed));
    line(u"\tLighting2Brightness", hex2(r.lighting2Brightness));
    line(u"\tLighting2FixedColor", rgb(r.lighting2FixedColor));
    for (int u = 0; u < ProfileRecord::kButtons; ++u) {
        const ButtonAssignment& b = r.buttons[u];
        const Text n = formatDec(u);
        line(u"Key" + n + u"Name", b.name);
        line(u"\tKey" + n + u"Value", bytes3(b.code));
        line(u"\tMacroKeyIndex", formatUnsigned(b.macroKeyIndex));
        line(u"\tMacroKey" + n + u"Name", b.macro.name);
        line(u"\t\tMacroActionNum", formatUnsigned(b.macro.actionNum));
        Text actions;
        actions.reserve(kActionDigits);
        // Every action slot is written, used or not, so the line is always kActionDigits long,
        // which the reader demands.
        for (const MacroAction& a : b.macro.actions)
            actions += hex2(a.code) + hex2(a.flags) + hex2(a.data1) + hex2(a.data2);
        line(u"\t\tAllAction", actions);
    }
    return t;
}

// ---- reading ----

// Hexadecimal number in the digits characters at pos (missing characters read as none).
unsigned long hexAt(TextView v, size_t pos, size_t digits) {
    return parseHex(substrSafe(v, pos, digits));
}
uint8_t byteAt(TextView v, size_t pos) {
    return static_cast<uint8_t>(hexAt(v, pos, 2));
}
Colour colourAt(TextView v, size_t pos) {
    return makeColour(byteAt(v, pos), byteAt(v, pos + 2), byteAt(v, pos + 4));
}
std::array<uint8_t, 3> bytes3At(TextView v) {
    return {byteAt(v, 0), byteAt(v, 2), byteAt(v, 4)};
}
void byteListAt(TextView v, std::array<uint8_t, 10>& out) {
    // Entry k starts at character 3*k (two digits and a bar), so entry 4 is read from characters
    // 12 and 13.
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = byteAt(v, 3 * k);
}

// Hands out the value part (after the first "=") of each line in turn. The first missing or
// unusable line marks the read as failed; later requests then give empty values.
class LineReader {
public:
    // Where the "=" may be and whether a value must follow it.
    enum Rule { kKeyed, kAnyKey, kAnyKeyNonEmpty };

    explicit LineReader(CStdioFileEx& file) : file_(file) {}

    TextView next(Rule rule = kKeyed) {
        key_ = {};
        // Once failed, every later call fails again without reading, so a short file gives the
        // remaining fields empty values rather than reading them out of step.
        if (failed_ || !file_.ReadString(line_)) return fail();
        const size_t eq = findChar(line_, u'=');
        // The value starts after the first "=", so a value may itself hold "=". kKeyed also turns
        // down a line starting with "=", whose key would be empty.
        if (eq == Text::npos || (eq == 0 && rule == kKeyed)) return fail();
        // With kAnyKeyNonEmpty, a line such as "\t\tMacroActionNum=" with nothing after the "="
        // fails the read.
        if (rule == kAnyKeyNonEmpty && eq + 1 == line_.size()) return fail();
        // key_ views line_, so it holds only until the next call reads a new line into it.
        key_ = TextView(line_).substr(0, eq);
        return TextView(line_).substr(eq + 1);
    }
    TextView key() const { return key_; }
    TextView fail() {
        failed_ = true;
        return {};
    }
    bool ok() const { return !failed_; }

private:
    CStdioFileEx& file_;
    Text line_;
    TextView key_;
    bool failed_ = false;
};

bool readRecord(CStdioFileEx& file, ProfileRecord& r) {
    Text header;
    // The header must be exactly "[Setting]"; anything else, including no first line at all, makes
    // the file no profile before any field changes.
    if (!file.ReadString(header) || header != u"[Setting]") return false;
    LineReader in(file);
    for (NamedValue& nv : r.namedValues) {
        const TextView value = in.next();
        // The named values keep the key the file gave alongside their value; no other key is taken
        // from the file.
        nv = {Text(in.key()), Text(value)};
    }
    r.dpiOffOnFlag = byteAt(in.next(), 0);
    for (uint16_t& step : r.xySetting)
        step = static_cast<uint16_t>(hexAt(in.next(), 0, 4));
    r.currentDpiLevel = byteAt(in.next(), 0);
    for (Colour& c : r.dpiLevelIndication)
        c = colourAt(in.next(), 0);
    r.angleSnap = byteAt(in.next(), 0);
    r.liftDetection = byteAt(in.next(), 0);
    r.pollingRateName = in.next();
    r.pollingRateValue = bytes3At(in.next());
    r.lighting1Name = in.next();
    r.lighting1ModeValue = bytes3At(in.next());
    r.lighting1OffOn = byteAt(in.next(), 0);
    byteListAt(in.next(), r.lighting1Speed);
    byteListAt(in.next(), r.lighting1Brightness);
    const TextView selected = in.next();
    for (size_t j = 0; j < 100; ++j)
        r.lighting1ColorSelected[j / 10][j % 10] = byteAt(selected, 3 * j);
    const TextView colours = in.next();
    // Colours take seven characters each (six digits and a separator), so entry 13 starts at
    // character 91.
    for (size_t j = 0; j < 100; ++j)
        r.lighting1FixedColor[j / 10][j % 10] = colourAt(colours, 7 * j);
    byteListAt(in.next(), r.lighting1Direction);
    r.lighting2Name = in.next();
    r.lighting2ModeValue = bytes3At(in.next());
    r.lighting2OffOn = byteAt(in.next(), 0);
    r.lighting2Speed = byteAt(in.next(), 0);
    r.lighting2Brightness = byteAt(in.next(), 0);
    r.lighting2FixedColor = colourAt(in.next(), 0);

    for (ButtonAssignment& b : r.buttons) {
        b.name = in.next();
        b.code = bytes3At(in.next());
        // The key index and the action count must not be empty. The macro name line may have any
        // key, even an empty one, and an empty value.
        b.macroKeyIndex = static_cast<uint32_t>(parseDec(in.next(LineReader::kAnyKeyNonEmpty)));
        b.macro.name = in.next(LineReader::kAnyKey);
        // More actions than a macro holds is as damaged as a malformed line.
        const long count = parseDec(in.next(LineReader::kAnyKeyNonEmpty));
        if (count < 0 || count > static_cast<long>(MacroRecord::kMaxActions)) in.fail();
        // A count that failed, or any earlier fault, leaves the macro with no actions.
        b.macro.actionNum = in.ok() ? static_cast<uint32_t>(count) : 0;
        const TextView actions = in.next(LineReader::kAnyKeyNonEmpty);
        // A value of the wrong length fails the read, but the actions are still filled from it so
        // every field gets a value; only the result tells the caller.
        if (actions.size() != kActionDigits) in.fail();
        for (size_t i = 0; i < MacroRecord::kMaxActions; ++i) {
            b.macro.actions[i] = {byteAt(actions, 8 * i), byteAt(actions, 8 * i + 2),
                                  byteAt(actions, 8 * i + 4), byteAt(actions, 8 * i + 6)};
        }
        // The file does not carry the device step count; derive it so the macro uploads right.
        b.macro.commandActionNum = b.macro.CountDeviceSteps();
    }
    // True only when every line was there and usable; the record has changed either way.
    return in.ok();
}

}  // namespace

bool SaveProfileFile(const ProfileRecord& record, const std::string& path) {
    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::kCreateFlags)) return false;
    file.WriteString(profileText(record));
    // The outcome is that of Close, not of the Open or the WriteString.
    return file.Close();
}

bool ReadProfileFile(ProfileRecord& record, const std::string& path) {
    return ReadProfile(record, path) == FileState::Read;
}

FileState ReadProfile(ProfileRecord& record, const std::string& path) {
    CStdioFileEx file;
    // Open failures are sorted by StateOfOpenFailure into missing, unreadable, or any other kind
    // counted as damaged.
    if (!file.Open(path, CStdioFileEx::kReadFlags)) return StateOfOpenFailure(file.openFailure());
    // An opened file that does not parse is damaged; the record keeps whatever was read before the
    // fault.
    return readRecord(file, record) ? FileState::Read : FileState::Damaged;
}

bool LoadProfileFile(ConfigModel& model, int slot, const std::string& path) {
    if (slot < 0 || slot >= SettingsStore::kSlots) return false;
    ProfileRecord& record = model.profiles[static_cast<size_t>(slot)];
    const FileState state = ReadProfile(record, path);
    if (state == FileState::Read) return true;
    // The slot takes the defaults for every failure before anything is decided about the file on
    // disk.
    ResetProfile(record, slot, model.language, model.sensorId);
    const std::string ownPath = model.settings.ProfileSlotPath(slot);
    // Only the slot's own file is kept from being written. When path is another file, the defaults
    // still go to ownPath below.
    if (state == FileState::Unreadable && path == ownPath) {
        model.problems.unreadable.push_back(path);
        model.profileKept[static_cast<size_t>(slot)] = true;
        return false;
    }
    // A damaged file at another path is left in place; only the own file, which the defaults would
    // overwrite, is moved.
    if (state == FileState::Damaged && path == ownPath) {
        // The defaults are about to replace it.
        const std::string keptAs = SetAsideDamaged(path);
        if (keptAs.empty()) {
            // Neither readable nor movable: never write over it.
            model.problems.unreadable.push_back(path);
            model.profileKept[static_cast<size_t>(slot)] = true;
            return false;
        }
        model.problems.setAside.push_back(keptAs);
    }
    // A missing file also reaches here, which is how a first start writes the default profile. A
    // failed write is only noted, and the result stays false.
    if (!SaveProfileFile(record, ownPath)) model.problems.unwritten.push_back(ownPath);
    return false;
}

}  // namespace vexmo
