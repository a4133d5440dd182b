/*
 * Stores the macro tree as up to three levels of fixed-size rows. Each slot holds an item and an
 * owned row of children, which is allocated only when a location below it is first written. A
 * location names a level (stage) and one index per level. The const lookups never allocate and
 * report unallocated rows as free items, while the mutable ones create rows as needed. Adding
 * turns the selection into an insertion row and takes its first free cell. Deleting shifts later
 * cells up and releases rows left empty. Tree-view row numbers come from one walk over used slots
 * below open folders.
 */
#include "macros/MacroLibrary.h"

#include <algorithm>
#include <utility>

namespace vexmo {

namespace {

bool inRange(int32_t index) {
    return index >= 0 && index < MacroLocation::kSlots;
}

// Picks the index of the location's own level. Any stage other than 0 or 1 falls to stage2Index,
// so callers check isSlot first.
int32_t slotIndex(const MacroLocation& location) {
    return location.stage == 0   ? location.stage0Index
           : location.stage == 1 ? location.stage1Index
                                 : location.stage2Index;
}

// The location with its own index (the one of its level) replaced.
MacroLocation withSlotIndex(MacroLocation location, int32_t index) {
    (location.stage == 0   ? location.stage0Index
     : location.stage == 1 ? location.stage1Index
                           : location.stage2Index) = index;
    return location;
}

// One shared free item, returned by the const ItemAt for slots whose row was never allocated, so
// readers see an unused item instead of null.
const MacroItem& freeItem() {
    static const MacroItem item;
    return item;
}

}  // namespace

// Only the indexes up to the location's stage are checked, and deeper ones may hold anything. Any
// other stage names no slot.
bool MacroLocation::isSlot() const {
    switch (stage) {
        case 0:
            return inRange(stage0Index);
        case 1:
            return inRange(stage0Index) && inRange(stage1Index);
        case 2:
            return inRange(stage0Index) && inRange(stage1Index) && inRange(stage2Index);
        default:
            return false;
    }
}

MacroLocation MacroLocation::normalized() const {
    if (!isSlot()) return none();
    // Indexes below the location's level are zeroed, so two locations naming the same slot compare
    // equal: a level-1 location with a leftover stage2Index of 7 gets 0 there.
    return {stage, stage0Index, stage >= 1 ? stage1Index : 0, stage >= 2 ? stage2Index : 0};
}

MacroLibrary::MacroLibrary() = default;
MacroLibrary::~MacroLibrary() = default;
MacroLibrary::MacroLibrary(MacroLibrary&&) noexcept = default;
MacroLibrary& MacroLibrary::operator=(MacroLibrary&&) noexcept = default;

int MacroLibrary::UsedSlotCount() const {
    int count = 0;
    ForEachUsedSlot([&](const MacroLocation&, const MacroItem&) { ++count; });
    return count;
}

void MacroLibrary::Clear() {
    // Each slot owns the row below it, so replacing the root row drops the whole tree.
    root_ = Row{};
}

// The row that holds the location's slot; nullptr when it was never allocated or the location
// names no slot.
const MacroLibrary::Row* MacroLibrary::rowOf(const MacroLocation& location) const {
    if (!location.isSlot()) return nullptr;
    const Row* row = &root_;
    if (location.stage >= 1) row = row->cells[location.stage0Index].children.get();
    // The null check keeps a level-2 location under an unallocated level-1 row from being
    // dereferenced; it yields null instead.
    if (location.stage >= 2 && row != nullptr) {
        row = row->cells[location.stage1Index].children.get();
    }
    return row;
}

MacroLibrary::Row* MacroLibrary::rowOf(const MacroLocation& location, bool create) {
    if (!location.isSlot()) return nullptr;
    Row* row = &root_;
    const int32_t parents[] = {location.stage0Index, location.stage1Index};
    // Follows one parent index per level above the location's own: stage 2 follows stage0Index and
    // then stage1Index, and stage 0 returns the root row.
    for (int level = 0; level < location.stage; ++level) {
        auto& children = row->cells[parents[level]].children;
        if (children == nullptr) {
            if (!create) return nullptr;
            // A created row is all free cells, so writing level2(1, 2, 0) into an empty library
            // allocates two rows.
            children = std::make_unique<Row>();
        }
        row = children.get();
    }
    return row;
}

const MacroItem* MacroLibrary::ItemAt(const MacroLocation& location) const {
    if (!location.isSlot()) return nullptr;
    const Row* row = rowOf(location);
    // Unallocated rows read as the shared free item, so callers can test isUsed without a null
    // check. Null comes back only for a location that names no slot.
    return row != nullptr ? &row->cells[slotIndex(location)].item : &freeItem();
}

MacroItem* MacroLibrary::ItemAt(const MacroLocation& location) {
    // This lookup allocates the rows along the way, so even a read through it grows the tree. It
    // returns null only for a non-slot location.
    Row* row = rowOf(location, true);
    return row != nullptr ? &row->cells[slotIndex(location)].item : nullptr;
}

bool MacroLibrary::NameExistsAtLevel(const MacroLocation& location, TextView name) const {
    // The location's own index is replaced by 0 to name its whole row; stage 0 or below means the
    // root row.
    const MacroLocation rowLocation =
        location.stage <= 0 ? MacroLocation::root(0) : withSlotIndex(location, 0);
    if (!rowLocation.isSlot()) return false;
    const Row* row = rowOf(rowLocation);
    // A row never allocated is all free cells, whose name is empty.
    if (row == nullptr) return name.empty();
    // Every cell is compared, free ones included, so an empty name matches whenever the row has a
    // free cell.
    return std::any_of(row->cells.begin(), row->cells.end(),
                       [&](const Slot& slot) { return slot.item.name == name; });
}

// A location in the row where new items go for this selection: a selected level-0 folder
// receives them in its level-1 row, a selected level-1 folder in its level-2 row, anything else
// sends them to the root.
MacroLocation MacroLibrary::insertionRow(const MacroLocation& selection) const {
    // The const ItemAt is used, so resolving a selection allocates nothing. A level-2 folder or a
    // free selection sends items to the root.
    const MacroItem* selected = ItemAt(selection);
    if (selected != nullptr && selected->isFolder == 1) {
        if (selection.stage == 0) return MacroLocation::level1(selection.stage0Index, 0);
        if (selection.stage == 1) {
            return MacroLocation::level2(selection.stage0Index, selection.stage1Index, 0);
        }
    }
    return MacroLocation::root(0);
}

bool MacroLibrary::NameExistsAtInsertionLevel(const MacroLocation& selection, TextView name) const {
    return NameExistsAtLevel(insertionRow(selection), name);
}

int MacroLibrary::addItem(TextView name, MacroLocation& selection, bool folder) {
    const MacroLocation target = insertionRow(selection);
    // Returns 1 on a name clash. A return of 0 covers both success and a full row, and callers
    // tell them apart by whether the selection moved.
    if (NameExistsAtLevel(target, name)) return 1;
    const Row* existing = rowOf(target);
    int free = 0;
    // An unallocated row is all free, so the item goes into cell 0.
    if (existing != nullptr) {
        const auto it = std::find_if(existing->cells.begin(), existing->cells.end(),
                                     [](const Slot& slot) { return !slot.item.isUsed(); });
        if (it == existing->cells.end()) return 0;  // a full row adds nothing
        free = static_cast<int>(it - existing->cells.begin());
    }
    // The target row is created only here, so a clash or a full row allocates nothing.
    MacroItem& item = rowOf(target, true)->cells[free].item;
    item.name = Text(name);
    if (folder) {
        item.isFolder = 1;
    } else {
        item.macro = std::make_unique<MacroRecord>();
        item.macro->name = item.name;
        // The counter is post-incremented, so macros added one after another get consecutive key
        // indexes.
        item.macro->macroKeyIndex = nextKeyIndex_++;
        item.isFolder = 0;
    }
    // The selection moves to the new cell. For example, adding into the level-1 row of root folder
    // 2, whose first free cell is 5, gives level1(2, 5).
    selection = withSlotIndex(target, free);
    return 0;
}

int MacroLibrary::AddMacro(TextView name, MacroLocation& selection) {
    return addItem(name, selection, false);
}

int MacroLibrary::AddFolder(TextView name, MacroLocation& selection) {
    // Folders nest two levels deep at most: a level-1 folder takes no folder.
    const MacroItem* selected = std::as_const(*this).ItemAt(selection);
    // Returns 0 with the selection unchanged, which callers read as nothing added, the same as a
    // full row.
    if (selected != nullptr && selected->isFolder == 1 && selection.stage == 1) return 0;
    return addItem(name, selection, true);
}

bool MacroLibrary::SetMacroItem(const MacroLocation& location, TextView name,
                                std::unique_ptr<MacroRecord> record) {
    // The allocating ItemAt creates any rows missing above the location.
    MacroItem* item = ItemAt(location);
    if (item == nullptr) return false;
    item->name = Text(name);
    item->macro = std::move(record);
    item->isFolder = 0;
    // Clearing folderIsOpen here, and the macro in SetFolderItem, keeps an item from holding state
    // of both kinds.
    item->folderIsOpen = 0;
    return true;
}

bool MacroLibrary::SetFolderItem(const MacroLocation& location, TextView name,
                                 int32_t folderIsOpen) {
    MacroItem* item = ItemAt(location);
    if (item == nullptr) return false;
    item->name = Text(name);
    item->macro.reset();
    item->isFolder = 1;
    item->folderIsOpen = folderIsOpen;
    return true;
}

void MacroLibrary::DeleteItem(const MacroLocation& location) {
    Row* row = rowOf(location, false);
    if (row == nullptr) return;
    // Each slot carries the rows below it, so moving the later cells up moves their subtrees
    // with them, and the deleted slot's subtree goes with it.
    const auto at = row->cells.begin() + slotIndex(location);
    // Deleting cell 2 moves cells 3 and after up by one, and the last cell is reset to free. A row
    // packed from the front stays packed.
    std::move(at + 1, row->cells.end(), at);
    row->cells.back() = Slot{};

    // Give back rows that hold nothing any more.
    const auto isEmpty = [](const std::unique_ptr<Row>& r) {
        return std::none_of(r->cells.begin(), r->cells.end(), [](const Slot& slot) {
            return slot.item.isUsed() || slot.children != nullptr;
        });
    };
    // The root row is never released.
    if (location.stage == 0) return;
    auto& level1 = root_.cells[location.stage0Index].children;
    if (location.stage == 2) {
        // level1 exists here, because rowOf found a row below it.
        auto& level2 = level1->cells[location.stage1Index].children;
        // The level-2 row is released first. Its reset is what lets the level-1 row pass isEmpty,
        // which also checks for child rows.
        if (isEmpty(level2)) level2.reset();
    }
    if (isEmpty(level1)) level1.reset();
}

bool MacroLibrary::SubtreeUsesMacro(const MacroLocation& location, uint32_t macroKeyIndex) const {
    const auto uses = [macroKeyIndex](const MacroItem& item) {
        return item.macro != nullptr && item.macro->macroKeyIndex == macroKeyIndex;
    };
    const MacroItem* item = ItemAt(location);
    if (item == nullptr) return false;
    if (uses(*item)) return true;
    // Only folders at level 0 or 1 can have children to search.
    if (item->isFolder != 1 || location.stage >= 2) return false;
    const Row* children =
        location.stage == 0
            ? root_.cells[location.stage0Index].children.get()
            : rowOf(MacroLocation::level2(location.stage0Index, location.stage1Index, 0));
    if (children == nullptr) return false;
    for (int j = 0; j < kSlots; ++j) {
        const Slot& child = children->cells[j];
        if (uses(child.item)) return true;
        // Only a level-0 folder looks two levels down. All cells are scanned, free ones included.
        if (location.stage == 0 && child.item.isFolder == 1 && child.children != nullptr) {
            const auto& grandchildren = child.children->cells;
            if (std::any_of(grandchildren.begin(), grandchildren.end(),
                            [&](const Slot& s) { return uses(s.item); })) {
                return true;
            }
        }
    }
    return false;
}

// Visits the tree view's rows in order: every used slot of the root; after an open folder its
// used level-1 cells; after an open level-1 folder its used level-2 cells. Free cells are skipped,
// not taken as the end of a row. visit(location) returns true to stop the walk.
template <typename Visit>
bool MacroLibrary::walkVisibleRows(Visit&& visit) const {
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s0 = root_.cells[i];
        if (!s0.item.isUsed()) continue;
        if (visit(MacroLocation::root(i))) return true;
        // A closed folder's children stay hidden even when its row exists.
        if (!s0.item.isOpenFolder() || s0.children == nullptr) continue;
        for (int j = 0; j < kSlots; ++j) {
            const Slot& s1 = s0.children->cells[j];
            if (!s1.item.isUsed()) continue;
            if (visit(MacroLocation::level1(i, j))) return true;
            if (!s1.item.isOpenFolder() || s1.children == nullptr) continue;
            for (int k = 0; k < kSlots; ++k) {
                if (!s1.children->cells[k].item.isUsed()) continue;
                if (visit(MacroLocation::level2(i, j, k))) return true;
            }
        }
    }
    return false;
}

int MacroLibrary::VisibleRowCount() const {
    int count = 0;
    walkVisibleRows([&](const MacroLocation&) {
        ++count;
        return false;
    });
    return count;
}

MacroLocation MacroLibrary::RowToLocation(int row) const {
    MacroLocation found;
    // A negative row, or one past the last visible row, returns a default-constructed location.
    if (row < 0) return found;
    int current = 0;
    // Trace: with root 0 an open folder holding one child and root 1 a macro, the rows are
    // root(0), level1(0, 0) and root(1), so row 2 gives root(1).
    walkVisibleRows([&](const MacroLocation& location) {
        if (current++ != row) return false;
        found = location;
        return true;
    });
    return found;
}

int MacroLibrary::LocationToRow(const MacroLocation& location) const {
    // Normalizing first lets a location with leftover deeper indexes match the visited one.
    const MacroLocation wanted = location.normalized();
    if (wanted.stage < 0) return -1;
    int current = 0;
    const bool found = walkVisibleRows([&](const MacroLocation& visited) {
        if (visited == wanted) return true;
        ++current;
        return false;
    });
    // A free slot, or one under a closed folder, is not a visible row and gives -1.
    return found ? current : -1;
}

void MacroLibrary::CollapseAllFolders() {
    const auto collapse = [](Row& row) {
        for (Slot& slot : row.cells) {
            // Each row is treated as packed: the loop stops at its first free cell. Only the root
            // and level-1 rows are collapsed.
            if (!slot.item.isUsed()) break;
            slot.item.folderIsOpen = 0;
        }
    };
    collapse(root_);
    for (Slot& slot : root_.cells) {
        if (slot.children != nullptr) collapse(*slot.children);
    }
}

std::optional<MacroLocation> MacroLibrary::FindMacroByKeyIndex(uint32_t macroKeyIndex) const {
    // Looks through one row up to its first free slot; returns the slot index or -1.
    const auto search = [macroKeyIndex](const Row* row) {
        if (row == nullptr) return -1;
        for (int i = 0; i < kSlots; ++i) {
            const MacroItem& item = row->cells[i].item;
            // Unlike walkVisibleRows, the search ends at a row's first free cell.
            if (!item.isUsed()) break;
            if (item.isFolder == 0 && item.macro != nullptr &&
                item.macro->macroKeyIndex == macroKeyIndex) {
                return i;
            }
        }
        return -1;
    };
    // The search goes level by level: the whole root, then every level-1 row, then every level-2
    // row. The shallowest match wins.
    if (const int k = search(&root_); k >= 0) return MacroLocation::root(k);
    for (int i = 0; i < kSlots; ++i) {
        if (const int k = search(root_.cells[i].children.get()); k >= 0) {
            return MacroLocation::level1(i, k);
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        const Row* row1 = root_.cells[i].children.get();
        if (row1 == nullptr) continue;
        for (int j = 0; j < kSlots; ++j) {
            // Level-2 rows hang off the level-1 cells, so each allocated level-1 row is scanned
            // cell by cell for its children.
            if (const int k = search(row1->cells[j].children.get()); k >= 0) {
                return MacroLocation::level2(i, j, k);
            }
        }
    }
    return std::nullopt;
}

}  // namespace vexmo
