/*
 * Runs the reference library store against real folders and compares what a call returns with the
 * JSON index on disk and the files the index points to. The fixture supplies the root, a clock and
 * counted UUIDs, so stored paths, ids and times can be written out in advance. Importing copies
 * outside files into a slot folder and then writes the index, while registering lists files that
 * already lie under the library folder. Removing and restoring must keep index and files in step,
 * also when a write fails or an entry points elsewhere.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "model/StoredJson.h"
#include "references/LibraryFixture.h"
#include "references/ReferenceFileLibraryStore.h"
#include "support/Unprivileged.h"

namespace lumora {
namespace {

using testing::LibraryFixture;
using testing::readFile;
using testing::writeFile;
constexpr auto bySetScope = ReferenceFileScope::bySet;
constexpr auto general = ReferenceFileScope::general;

class ReferenceFileLibraryStoreTests : public LibraryFixture {
protected:
    // Stores made here share one root, clock and UUID source, so the UUID count runs on from one
    // import to the next within a test.
    ReferenceFileLibraryStore store() {
        return ReferenceFileLibraryStore(root(), ReferenceFileLibraryNames::referenceFiles(),
                                         clock(), uuids());
    }
    // Gives the file name of a copy: a UUID, an underscore, then the name. An import takes one
    // UUID for the file name and the next for the entry's id, so the first file uses numbers 1 and
    // 2 and the second 3 and 4.
    std::string storedName(int number, const std::string& name) const {
        return countedUuid(number).string() + "_" + name;
    }
};

TEST_F(ReferenceFileLibraryStoreTests, ImportCopiesFilesIntoTheSessionAndScopeFolder) {
    auto library = store();
    const auto brief = outsideFile("brief.pdf", "12345");
    // Nothing of this name survives in the stored path, where the copy is called Reference File
    // instead.
    const auto odd = outsideFile("%%%");

    // The session name loses its extension on the way to a folder name: Shoot 12.cosessiondb
    // becomes Shoot 12, with slot3 below it.
    const auto change =
        library.importFiles({brief, odd}, bySetScope, 3, std::string("Shoot 12.cosessiondb"));

    ASSERT_TRUE(change);
    EXPECT_EQ(change->addedCount, 2u);
    ASSERT_EQ(change->assets.size(), 2u);
    const auto& first = change->assets[0];
    EXPECT_EQ(first.id, countedUuid(2));
    EXPECT_EQ(first.originalFilename, "brief.pdf");
    EXPECT_EQ(first.storedRelativePath,
              "ReferenceFileLibrary/Shoot 12/slot3/" + storedName(1, "brief.pdf"));
    EXPECT_EQ(first.byteCount, 5);
    EXPECT_EQ(first.importedAt, clock().now());
    EXPECT_EQ(readFile(library.fileURL(first)), "12345");
    EXPECT_EQ(change->assets[1].storedRelativePath,
              "ReferenceFileLibrary/Shoot 12/slot3/" + storedName(3, "Reference File"));
    EXPECT_EQ(library.assets(bySetScope, 3), change->assets);

    // A blank session name files the copy without a session level; a second import of the
    // same file is a second entry with its own copy.
    const auto again = library.importFiles({brief}, bySetScope, 3, std::string(" \n"));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->assets.size(), 3u);
    // The first import used up four UUIDs for its two files, so this copy's name carries the
    // fifth.
    EXPECT_EQ(again->assets[2].storedRelativePath,
              "ReferenceFileLibrary/slot3/" + storedName(5, "brief.pdf"));
}

TEST_F(ReferenceFileLibraryStoreTests, AddedCountLeavesOutFoldersMissingPathsAndFailedCopies) {
    auto library = store();
    const auto folder = outsideFolder() / "folder";
    std::filesystem::create_directories(folder);

    // Paths that cannot be imported are skipped without failing the call. The slot number 1 leaves
    // no trace in the general scope, whose list is filed under the plain key general.
    const auto change =
        library.importFiles({folder, outsideFolder() / "gone.pdf"}, general, 1, std::nullopt);

    ASSERT_TRUE(change);
    EXPECT_EQ(change->addedCount, 0u);
    EXPECT_TRUE(change->assets.empty());
    // The index is written all the same, with the scope's list in it.
    EXPECT_EQ(*parseJson(readFile(library.indexURL())), Json::parse(R"({"general": []})"));
}

TEST_F(ReferenceFileLibraryStoreTests, NoUrlsWriteNothing) {
    auto library = store();
    // Empty input succeeds with the current list and returns without creating an index, unlike a
    // call whose paths all turn out to be unusable.
    EXPECT_TRUE(library.importFiles({}, bySetScope, 1, std::nullopt)->assets.empty());
    EXPECT_TRUE(library.registerLibraryFiles({}, bySetScope, 1)->assets.empty());
    EXPECT_FALSE(std::filesystem::exists(library.indexURL()));
}

TEST_F(ReferenceFileLibraryStoreTests, IndexEntryMissingAKeyReadsAsEmptyAndIsKeptAsideOnWrite) {
    auto library = store();
    // The entry has no importedAt, and this one gap is enough for the whole index to count as
    // unreadable.
    const std::string damaged =
        R"({"slot1": [{"id": "00000000-0000-4000-8000-000000000009", "originalFilename": "a.pdf",)"
        R"( "storedRelativePath": "ReferenceFileLibrary/slot1/a.pdf", "byteCount": 1}]})";
    writeFile(library.indexURL(), damaged);
    EXPECT_TRUE(library.assets(bySetScope, 1).empty());

    // The new list starts from empty, so the damaged entry does not come back: its bytes survive
    // unchanged in the file set aside, and the new index holds just b.pdf.
    ASSERT_TRUE(library.importFiles({outsideFile("b.pdf")}, bySetScope, 1, std::nullopt));

    EXPECT_EQ(readFile(root() / "referenceFileLibrary.json.unreadable"), damaged);
    EXPECT_EQ(library.assets(bySetScope, 1).size(), 1u);
    EXPECT_EQ(logLines(), std::vector<std::string>{"Lumora storage kept an unreadable file as "
                                                   "referenceFileLibrary.json.unreadable"});
}

TEST_F(ReferenceFileLibraryStoreTests, FailedIndexWriteIsReportedAndRemovesTheCopiesMade) {
    auto library = store();
    // A folder where the index belongs: it reads as nothing and cannot be replaced.
    std::filesystem::create_directories(library.indexURL() / "blocked");

    const auto change = library.importFiles({outsideFile("a.pdf")}, bySetScope, 1, std::nullopt);

    EXPECT_FALSE(change);
    // Copies are made before the index is written, so a failed write has to delete them again. The
    // slot folder itself stays; is_empty would throw if it were gone.
    EXPECT_TRUE(std::filesystem::is_empty(library.filesFolderURL() / "slot1"));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(logLines()[0].starts_with("Lumora reference library save failed: "));
}

TEST_F(ReferenceFileLibraryStoreTests, RegisterListsOnlyUnlistedFilesInsideTheFilesFolder) {
    auto library = store();
    const auto exportFolder = library.filesFolderURL() / "Shoot" / "Capture One 20260102-030405";
    std::filesystem::create_directories(exportFolder);
    writeFile(exportFolder / "A.jpg", "aa");
    writeFile(exportFolder / "B.jpg", "bbb");

    // Of the five paths one counts: the second is A.jpg again once the dot is resolved, the third
    // lies outside the library folder, the fourth is a folder and the last does not exist.
    const auto first = library.registerLibraryFiles(
        {exportFolder / "A.jpg", exportFolder / "." / "A.jpg", outsideFile("C.jpg"), exportFolder,
         exportFolder / "missing.jpg"},
        bySetScope, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->addedCount, 1u);
    ASSERT_EQ(first->assets.size(), 1u);
    // Registering makes no copy, so the stored path is the place where the file already lay, with
    // no UUID in front of the name.
    EXPECT_EQ(first->assets[0].storedRelativePath,
              "ReferenceFileLibrary/Shoot/Capture One 20260102-030405/A.jpg");
    EXPECT_EQ(first->assets[0].byteCount, 2);

    // A.jpg is already listed from the first call, so one file is added while the returned list
    // holds two.
    const auto second = library.registerLibraryFiles(
        {exportFolder / "A.jpg", exportFolder / "B.jpg"}, bySetScope, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->addedCount, 1u);
    EXPECT_EQ(second->assets.size(), 2u);
}

// A removal has three outcomes: an error when the index cannot be written, a success holding
// nothing when the id is not in that slot's list, and a success holding the remaining list.
TEST_F(ReferenceFileLibraryStoreTests, RemoveAssetGivesTheListNothingOrTheWriteFailure) {
    auto library = store();
    const auto listed = library.importFiles({outsideFile("a.pdf"), outsideFile("b.pdf")},
                                            bySetScope, 1, std::nullopt);
    const auto elsewhere = library.importFiles({outsideFile("c.pdf")}, bySetScope, 2, std::nullopt);
    ASSERT_TRUE(listed && elsewhere);
    const auto a = listed->assets[0];
    const auto c = elsewhere->assets[0];

    // Listed under another key only: nothing, and nothing written.
    const auto indexBefore = readFile(library.indexURL());
    const auto missing = library.removeAsset(c.id, bySetScope, 1);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
    EXPECT_EQ(readFile(library.indexURL()), indexBefore);

    // A write that fails leaves the entry and its file.
    {
        // The guard lives in its own block because the removal further down must be able to write
        // again. The call runs as an unprivileged user since root is not held back by permission
        // bits.
        testing::ReadOnlyFolder readOnly(root());
        const auto outcome = testing::asUnprivilegedUser([&]() -> std::expected<void, std::string> {
            // A success holding nothing would also enter this branch, so the check passes on an
            // error alone.
            if (library.removeAsset(a.id, bySetScope, 1)) {
                return std::unexpected("a failed write was reported as a removal");
            }
            return {};
        });
        EXPECT_TRUE(outcome) << outcome.error();
    }
    EXPECT_EQ(readFile(library.indexURL()), indexBefore);
    EXPECT_TRUE(std::filesystem::exists(library.fileURL(a)));

    const auto removed = library.removeAsset(a.id, bySetScope, 1);
    ASSERT_TRUE(removed && *removed);
    EXPECT_EQ(**removed, std::vector{listed->assets[1]});
    EXPECT_FALSE(std::filesystem::exists(library.fileURL(a)));
}

TEST_F(ReferenceFileLibraryStoreTests, EntriesPointingOutsideTheFilesFolderKeepTheirFiles) {
    auto library = store();
    const auto outside = root() / "keep.pdf";
    writeFile(outside, "x");
    ReferenceFileLibraryStore::Index index;
    // Both paths resolve to keep.pdf in the root. The first lacks the library folder altogether;
    // the second starts with it but climbs out again through the two dots, so comparing the
    // beginning of the text would not be enough.
    index["slot1"] = {
        {.id = countedUuid(90), .originalFilename = "keep.pdf", .storedRelativePath = "keep.pdf"},
        {.id = countedUuid(91),
         .originalFilename = "sneak.pdf",
         .storedRelativePath = "ReferenceFileLibrary/../keep.pdf"},
    };
    writeFile(library.indexURL(), encodeStoredValue(index));

    // The entries themselves can still be removed: one goes here and leaves one, and removeAll
    // takes the other, while the file they name stays on disk.
    EXPECT_EQ(library.removeFile(countedUuid(90), bySetScope, 1).size(), 1u);
    EXPECT_TRUE(library.removeAll(bySetScope, 1));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_EQ(*parseJson(readFile(library.indexURL())), Json::parse(R"({"slot1": []})"));
}

TEST_F(ReferenceFileLibraryStoreTests, RestoreCopiesTheSnapshotListIntoTheTargetSlot) {
    testing::TemporaryDirectory snapshot;
    // The snapshot is a second store with its own root. It draws on the same UUID source, so its
    // ids cannot coincide with those of the target.
    ReferenceFileLibraryStore source(snapshot.path(), ReferenceFileLibraryNames::referenceFiles(),
                                     clock(), uuids());
    const auto stored =
        source.importFiles({outsideFile("brief.pdf", "abc"), outsideFile("gone.pdf")}, bySetScope,
                           2, std::string("Shoot"));
    ASSERT_TRUE(stored);
    // The entry stays in the snapshot's index without its file, and the restore leaves such an
    // entry out: two are listed, one arrives.
    std::filesystem::remove(source.fileURL(stored->assets[1]));
    // Moves the time on, so that a restored entry stamped with the current time would differ from
    // the snapshot's importedAt.
    clock().advance(3600);

    auto library = store();
    const auto former = library.importFiles({outsideFile("old.pdf")}, bySetScope, 5, std::nullopt);
    const auto restored = library.restoreFromPreset(bySetScope, 5, source, 2);

    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->size(), 1u);
    const auto& entry = (*restored)[0];
    EXPECT_NE(entry.id, stored->assets[0].id);
    EXPECT_EQ(entry.originalFilename, "brief.pdf");
    EXPECT_TRUE(entry.storedRelativePath.starts_with("ReferenceFileLibrary/slot5/"));
    EXPECT_EQ(entry.importedAt, stored->assets[0].importedAt);
    EXPECT_EQ(readFile(library.fileURL(entry)), "abc");
    EXPECT_FALSE(std::filesystem::exists(library.fileURL(former->assets[0])));

    // An empty source list still empties the target.
    EXPECT_TRUE(library.restoreFromPreset(bySetScope, 5, source, 7)->empty());
    EXPECT_TRUE(library.assets(bySetScope, 5).empty());
    EXPECT_FALSE(std::filesystem::exists(library.fileURL(entry)));
}

}  // namespace
}  // namespace lumora
