/*
 * Reads the menu's profile listing from the settings, mends it into a count within 1..kSlots and a
 * permutation of the slots, and writes it back. Add and Remove change only the count and the order
 * in memory, so callers Read, change, then Write. MendProfileListing does this on a copy and also
 * points the current profile at a listed slot.
 */
#include "settings/ProfileList.h"

#include <algorithm>
#include <optional>

namespace vexmo {

namespace {

// A plain decimal number ("0" to "999999999"); anything else is no number.
std::optional<long> strictDec(TextView text) {
    // The nine-digit bound keeps the value below a billion, so the sum cannot overflow a long.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

ProfileList ProfileList::Read(const SettingsStore& settings) {
    ProfileList list;
    const auto count = strictDec(settings.entry(SettingsStore::kProfileShowCount).value);
    list.count_ = static_cast<int>(std::clamp<long>(count.value_or(kDefaultCount), 1, kSlots));

    std::array<bool, kSlots> seen{};
    std::array<bool, kSlots> valid{};
    for (int p = 0; p < kSlots; ++p) {
        const auto slot = strictDec(settings.entry(SettingsStore::kProfileShowList0 + p).value);
        // The first entry naming a slot keeps its position; later repeats and non-numbers are left
        // invalid for the next loop to fill.
        if (slot && *slot < kSlots && !seen[static_cast<size_t>(*slot)]) {
            seen[static_cast<size_t>(*slot)] = true;
            valid[static_cast<size_t>(p)] = true;
            list.order_[static_cast<size_t>(p)] = static_cast<int>(*slot);
        }
    }
    // There are as many invalid positions as unseen slots, so missing stays in range. Example:
    // entries 2, 2, x, 0, 1 become 2, 3, 4, 0, 1.
    int missing = 0;
    for (int p = 0; p < kSlots; ++p) {
        if (valid[static_cast<size_t>(p)]) continue;
        while (seen[static_cast<size_t>(missing)])
            ++missing;
        seen[static_cast<size_t>(missing)] = true;
        list.order_[static_cast<size_t>(p)] = missing;
    }
    return list;
}

void ProfileList::Write(SettingsStore& settings) const {
    settings.SetProfileShowCount(count_);
    for (int p = 0; p < kSlots; ++p)
        settings.SetProfileShowList(p, slotAt(p));
}

int ProfileList::positionOf(int slot) const {
    const auto it = std::find(order_.begin(), order_.end(), slot);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

bool ProfileList::isListed(int slot) const {
    const int position = positionOf(slot);
    return position >= 0 && position < count_;
}

bool ProfileList::Add() {
    if (full()) return false;
    ++count_;
    return true;
}

bool ProfileList::Remove(int slot) {
    const int position = positionOf(slot);
    if (position < 0 || position >= count_ || count_ <= 1) return false;
    // The slot moves past the unlisted ones. With 0, 1, 2, 3, 4 and count 3, removing 1 gives 0,
    // 2, 3, 4, 1, so the next Add takes 3.
    std::rotate(order_.begin() + position, order_.begin() + position + 1, order_.end());
    --count_;
    return true;
}

bool MendProfileListing(SettingsStore& settings) {
    const ProfileList list = ProfileList::Read(settings);
    // Writing to a copy and comparing every entry means any entry whose text the write changes,
    // such as a reformatted number, counts as a change.
    SettingsStore mended = settings;
    list.Write(mended);
    const auto current = strictDec(settings.entry(SettingsStore::kCurrentProfile).value);
    const bool currentListed =
        current && *current < ProfileList::kSlots && list.isListed(static_cast<int>(*current));
    mended.SetCurrentProfile(currentListed ? static_cast<int>(*current) : list.slotAt(0));
    bool changed = false;
    for (int i = 0; i < SettingsStore::kEntries; ++i)
        changed |= mended.entry(i).value != settings.entry(i).value;
    settings = mended;
    return changed;
}

}  // namespace vexmo
