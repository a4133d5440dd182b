/*
 * Tests for the store around the library file in a config directory. Load reports each file as
 * Missing, Read, Damaged or Unreadable. For a damaged file it renames the file aside under a
 * "MacroLibraryFile.mlf.damaged-" name and makes what could be read the new file. When a file
 * cannot be opened or cannot be set aside, the store is held: saves return Held and leave the file
 * as it is. NoticeText turns save results into message ids, and it reports Held only once.
 */
#include "macros/MacroLibraryStore.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace vexmo {
namespace {

namespace fs = std::filesystem;

class MacroLibraryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vexmo-store-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        // The store's path is built from the temporary directory with a trailing slash; SetAside
        // looks for its copies in the config subdirectory.
        store = MacroLibraryStore(MacroLibraryPath(dir.string() + "/"));
    }
    void TearDown() override {
        // Tests make config read-only or unreadable, so its permissions are restored before it is
        // removed.
        fs::permissions(dir / "config", fs::perms::owner_all);
        fs::remove_all(dir);
    }

    static std::string readBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static MacroLibrary Macros(std::initializer_list<const char16_t*> names) {
        MacroLibrary library;
        for (const char16_t* name : names) {
            MacroLocation at;
            library.AddMacro(name, at);
        }
        return library;
    }
    static std::vector<Text> Names(const MacroLibrary& library) {
        std::vector<Text> names;
        library.ForEachUsedSlot(
            [&](const MacroLocation&, const MacroItem& item) { names.push_back(item.name); });
        return names;
    }
    // This collects the copies that Load has set aside.
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir / "config")) {
            if (entry.path().filename().string().starts_with("MacroLibraryFile.mlf.damaged-"))
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir;
    MacroLibraryStore store;
};

TEST_F(MacroLibraryStoreTest, ADamagedFileIsSetAsideAndWhatCouldBeReadBecomesTheFile) {
    ASSERT_EQ(
        WriteMacroLibraryFile(store.path(), Macros({u"A", u"B", u"C"}), MacroLocation::none()),
        MacroLibraryWrite::Written);
    std::string bytes = readBytes(store.path());
    // B's loop count line loses its value.
    const std::string key = std::string("M\0a\0c\0r\0o\0K\0e\0y\0L\0o\0o\0p\0N\0u\0m\0=\0", 32);
    // The second match is in B's block, since A's block comes first.
    const size_t second = bytes.find(key, bytes.find(key) + 1);
    ASSERT_NE(second, std::string::npos);
    // Two bytes are one UTF-16 unit: the first character of the value.
    bytes.erase(second + key.size(), 2);
    writeBytes(store.path(), bytes);

    MacroLibrary library;
    const MacroLibraryStore::Loaded loaded = store.Load(library);
    EXPECT_EQ(loaded.state, FileState::Damaged);
    EXPECT_EQ(loaded.items, 2);
    EXPECT_EQ(loaded.lost, 1);
    EXPECT_EQ(Names(library), (std::vector<Text>{u"A", u"C"}));
    ASSERT_EQ(SetAside().size(), 1u);
    EXPECT_EQ(SetAside()[0].string(), loaded.keptAs);
    // The set-aside copy holds the damaged bytes exactly.
    EXPECT_TRUE(readBytes(loaded.keptAs) == bytes);
    EXPECT_FALSE(store.held());

    MacroLibrary again;
    // The file rewritten from A and C now reads without damage.
    EXPECT_EQ(store.Load(again).state, FileState::Read);
    EXPECT_EQ(Names(again), (std::vector<Text>{u"A", u"C"}));
}

TEST_F(MacroLibraryStoreTest, AFileThatCannotBeOpenedIsNeverWritten) {
    // A link to itself cannot be opened (not even by root); a write would replace the link.
    fs::create_symlink("MacroLibraryFile.mlf", store.path());
    MacroLibrary library;
    const MacroLibraryStore::Loaded loaded = store.Load(library);
    EXPECT_EQ(loaded.state, FileState::Unreadable);
    EXPECT_TRUE(store.held());
    MacroLocation at;
    library.AddMacro(u"New", at);
    EXPECT_EQ(store.Save(library), MacroLibraryStore::Saved::Held);
    EXPECT_EQ(store.SaveAndReload(library), MacroLibraryStore::Saved::Held);
    // The link is still in place, so neither save replaced it.
    EXPECT_TRUE(fs::is_symlink(store.path()));
    EXPECT_EQ(Names(library), std::vector<Text>{u"New"});
    // Told once a run.
    EXPECT_EQ(store.NoticeText(MacroLibraryStore::Saved::Held), MacroLibraryStore::kTextHeld);
    EXPECT_EQ(store.NoticeText(MacroLibraryStore::Saved::Held), 0);
    EXPECT_EQ(store.NoticeText(MacroLibraryStore::Saved::Failed), MacroLibraryStore::kTextNotSaved);

    // Root ignores file permissions, so this part runs only for other users.
    if (geteuid() != 0) {
        // A file without read permission likewise.
        fs::remove(store.path());
        writeBytes(store.path(), "secret");
        fs::permissions(store.path(), fs::perms::none);
        MacroLibraryStore other(store.path());
        MacroLibrary empty;
        EXPECT_EQ(other.Load(empty).state, FileState::Unreadable);
        EXPECT_EQ(other.Save(library), MacroLibraryStore::Saved::Held);
        // Read permission is given back only so the unchanged content can be checked.
        fs::permissions(store.path(), fs::perms::owner_read);
        EXPECT_EQ(readBytes(store.path()), "secret");
    }
}

TEST_F(MacroLibraryStoreTest, ADamagedFileThatCannotBeMovedIsNeverWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root renames in a read-only folder";
    writeBytes(store.path(), "not a library");
    // With config read-only, the damaged file cannot be renamed aside.
    fs::permissions(dir / "config", fs::perms::owner_read | fs::perms::owner_exec);
    MacroLibrary library;
    const MacroLibraryStore::Loaded loaded = store.Load(library);
    // Permissions are restored before anything is checked, so TearDown can remove the directory.
    fs::permissions(dir / "config", fs::perms::owner_all);
    EXPECT_EQ(loaded.state, FileState::Damaged);
    EXPECT_TRUE(loaded.keptAs.empty());
    EXPECT_TRUE(store.held());
    EXPECT_EQ(store.Save(Macros({u"A"})), MacroLibraryStore::Saved::Held);
    EXPECT_EQ(readBytes(store.path()), "not a library");
}

TEST_F(MacroLibraryStoreTest, AMissingFileIsAFirstStart) {
    MacroLibrary library;
    const MacroLibraryStore::Loaded loaded = store.Load(library);
    EXPECT_EQ(loaded.state, FileState::Missing);
    EXPECT_FALSE(store.held());
    // Loading a missing file creates nothing.
    EXPECT_FALSE(fs::exists(store.path()));
    EXPECT_EQ(store.Save(Macros({u"A"})), MacroLibraryStore::Saved::Written);
    EXPECT_TRUE(SetAside().empty());
}

// The close's write and read-back: records take their items' names; a library whose file would
// not read back whole leaves the old file and the library as they were.
TEST_F(MacroLibraryStoreTest, SaveAndReloadNeverTakesAShorterLibrary) {
    MacroLibrary library = Macros({u"A", u"B"});
    // Only the item is renamed; after SaveAndReload, the record takes the new name.
    library.ItemAt(MacroLocation::root(1))->name = u"Renamed";
    EXPECT_EQ(store.SaveAndReload(library), MacroLibraryStore::Saved::Written);
    EXPECT_EQ(library.ItemAt(MacroLocation::root(1))->macro->name, u"Renamed");
    const std::string before = readBytes(store.path());

    library.SetFolderItem(MacroLocation::level1(0, 0), u"F", 0);
    // Under folder F at level1(0, 0), a level-2 name of kMaxLineUnits - 22 units is too long for
    // its line. The file would not read back whole.
    library.SetMacroItem(MacroLocation::level2(0, 0, 0),
                         Text(CStdioFileEx::kMaxLineUnits - 22, u'n'),
                         std::make_unique<MacroRecord>());
    const MacroLibraryStore::Saved saved = store.SaveAndReload(library);
    EXPECT_EQ(saved, MacroLibraryStore::Saved::NotReadable);
    EXPECT_EQ(store.NoticeText(saved), MacroLibraryStore::kTextNotSaved);
    // All four slots remain, so the library was not replaced by a shorter read-back.
    EXPECT_EQ(library.UsedSlotCount(), 4);
    EXPECT_TRUE(readBytes(store.path()) == before);
}

}  // namespace
}  // namespace vexmo
