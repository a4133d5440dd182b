// Which profile slots the menu lists and in what order, as the settings record them: the count
// of listed slots and a permutation of the five slots (listed first, then the unlisted ones in
// the order an add reuses them).
#pragma once

#include <array>

#include "settings/SettingsStore.h"

namespace vexmo {

class ProfileList {
public:
    static constexpr int kSlots = SettingsStore::kSlots;
    static constexpr int kDefaultCount = 3;

    // Reads the listing from the settings, mended: the count clamped to 1..5 (3 when it is no
    // number), the entries made a
    // permutation of 0..4 (entries that are not slot numbers, or repeat one, are replaced in place
    // by the missing slots in ascending order).
    static ProfileList Read(const SettingsStore& settings);
    // Writes the count and the five entries with "%d".
    void Write(SettingsStore& settings) const;

    int count() const { return count_; }
    int slotAt(int position) const { return order_[static_cast<size_t>(position)]; }
    // List position of the slot, or -1.
    int positionOf(int slot) const;
    bool isListed(int slot) const;
    bool full() const { return count_ >= kSlots; }
    // The slot an add takes: the first unlisted one; -1 when all five are listed.
    int nextFree() const { return full() ? -1 : slotAt(count_); }

    // Lists nextFree() last; false when all five are listed.
    bool Add();
    // Unlists the slot: the entries after it move up, the slot goes to the end and the count
    // drops by one. False when it is not listed or is the last listed slot.
    bool Remove(int slot);

private:
    int count_ = kDefaultCount;
    std::array<int, kSlots> order_{0, 1, 2, 3, 4};
};

// Mends the listing in the settings (as Read does) and makes "CurrentProfile" a listed slot:
// an unlisted or invalid current slot becomes the first listed one. True when anything changed.
bool MendProfileListing(SettingsStore& settings);

}  // namespace vexmo
