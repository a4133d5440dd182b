/*
 * Keeps the sixteen program settings as a fixed table of key/value texts, filled from the factory
 * tables here or from config.ini, and writes them back whole. Read checks the shape of the file
 * line by line and records whether it met a malformed line. ReadFile then also accepts a
 * well-formed file that was cut short, which leaves the caller to restore the rest. Getters parse
 * values when asked and setters format them back; slot positions outside 0 to 4 are ignored.
 */
#include "settings/SettingsStore.h"

#include "base/CStdioFileEx.h"
#include "base/UserText.h"

namespace vexmo {

namespace {

constexpr const char* kKeys[SettingsStore::kEntries] = {
    "Sensor",           "PreST",
    "Mac_ID",           "DataChange",
    "CurrentProfile",   "ProfileShowCount",
    "ProfileShowList0", "ProfileShowList1",
    "ProfileShowList2", "ProfileShowList3",
    "ProfileShowList4", "ProfileSlot0URL",
    "ProfileSlot1URL",  "ProfileSlot2URL",
    "ProfileSlot3URL",  "ProfileSlot4URL",
};
// There are eleven values, for entries 0 to 10; the five path entries are built from the data
// directory instead.
constexpr const char* kDefaultValues[SettingsStore::kProfileSlot0Url] = {
    "0x3325", "0xCCDA", "0xFFFFFFFF", "0x1234", "0", "3", "0", "1", "2", "3", "4",
};

bool validPosition(int position) {
    return position >= 0 && position < SettingsStore::kSlots;
}

}  // namespace

void SettingsStore::ResetToDefaults(const std::string& dataDirectory) {
    for (int i = 0; i < kEntries; ++i) {
        entries_[static_cast<size_t>(i)].key = ascii(kKeys[i]);
        // For entry 13 this gives dataDirectory + "config/default2.psf".
        value(i) = i < kProfileSlot0Url
                       ? ascii(kDefaultValues[i])
                       : fromSystemPath(dataDirectory + "config/default" +
                                        std::to_string(i - kProfileSlot0Url) + ".psf");
    }
}

bool SettingsStore::ReadFile(const std::string& path) {
    const FileState state = Read(path);
    // A Damaged state with no malformed line means only a short file or a missing final line feed.
    // A bad header or line, or a failed close, leaves readWithoutFault_ false.
    return state == FileState::Read || (state == FileState::Damaged && readWithoutFault_);
}

FileState SettingsStore::Read(const std::string& path) {
    readWithoutFault_ = false;
    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::kReadFlags)) return StateOfOpenFailure(file.openFailure());
    Text line;
    if (!file.ReadString(line) || line != u"[Setting]") return FileState::Damaged;
    int filled = 0;
    while (file.ReadString(line)) {
        // A seventeenth entry line makes the file damaged.
        if (filled == kEntries) return FileState::Damaged;
        const size_t eq = findChar(line, u'=');
        // The first '=' splits the line, so a value may itself contain '='. An empty key or value
        // is rejected, which matches what SaveSettings refuses to write.
        if (eq == Text::npos || eq == 0 || eq + 1 == line.size()) return FileState::Damaged;
        entries_[static_cast<size_t>(filled++)] = {line.substr(0, eq), line.substr(eq + 1)};
    }
    // This is asked before Close, while the file still knows how its last line ended.
    const bool ended = file.lastLineEnded();
    if (!file.Close()) return FileState::Damaged;
    readWithoutFault_ = true;
    return filled == kEntries && ended ? FileState::Read : FileState::Damaged;
}

bool SettingsStore::SaveSettings(const std::string& path) const {
    for (const NamedValue& e : entries_) {
        // The check runs before the file is opened, so a table that fails it leaves the existing
        // file untouched.
        if (e.key.empty() || e.value.empty()) return false;
    }
    // No key or value may split or corrupt its line (a path may hold any character).
    Text content = u"[Setting]\n";
    for (const NamedValue& e : entries_) {
        AppendLineSafe(content, e.key);
        content += u'=';
        AppendLineSafe(content, e.value);
        content += u'\n';
    }
    CStdioFileEx file;
    if (!file.Open(path, CStdioFileEx::kCreateFlags)) return false;
    file.WriteString(content);
    return file.Close();
}

uint16_t SettingsStore::Sensor() const {
    return static_cast<uint16_t>(parseHex(value(kSensor)));
}

uint16_t SettingsStore::PreST() const {
    return static_cast<uint16_t>(parseHex(value(kPreST)));
}

int SettingsStore::CurrentProfile() const {
    const long slot = parseDec(value(kCurrentProfile));
    // A stored "7" gives slot 0, as does any text that does not parse.
    return slot >= 0 && slot < kSlots ? static_cast<int>(slot) : 0;
}

long SettingsStore::ProfileShowCount() const {
    return parseDec(value(kProfileShowCount));
}

long SettingsStore::ProfileShowList(int position) const {
    return validPosition(position) ? parseDec(value(kProfileShowList0 + position)) : 0;
}

const Text& SettingsStore::ProfileSlotUrl(int slot) const {
    // The static empty text gives a lasting reference to return for a slot out of range.
    static const Text kNone;
    return validPosition(slot) ? value(kProfileSlot0Url + slot) : kNone;
}

void SettingsStore::SetSensor(uint16_t sensorId) {
    value(kSensor) = formatHex0x4(sensorId);
}

void SettingsStore::SetPreST(uint16_t v) {
    value(kPreST) = formatHex0x4(v);
}

void SettingsStore::SetCurrentProfile(int slot) {
    value(kCurrentProfile) = formatDec(slot);
}

void SettingsStore::SetProfileShowCount(int count) {
    value(kProfileShowCount) = formatDec(count);
}

void SettingsStore::SetProfileShowList(int position, int slot) {
    // A position outside 0 to 4 is silently ignored, as in SetProfileSlotPath.
    if (validPosition(position)) value(kProfileShowList0 + position) = formatDec(slot);
}

void SettingsStore::SetProfileSlotPath(int slot, const std::string& path) {
    if (validPosition(slot)) value(kProfileSlot0Url + slot) = fromSystemPath(path);
}

}  // namespace vexmo
