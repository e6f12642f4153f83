#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/StoredJson.h"
#include "references/LibraryFixture.h"
#include "references/MoodboardLibraryStore.h"
#include "references/detail/LibraryJournal.h"
#include "storage/KilledWrites.h"
#include "support/FakeImageProbe.h"

namespace lumora {
namespace {

using testing::LibraryFixture;
using testing::readFile;
using testing::writeFile;

// A Set's board restored from a preset, synced from an album, restored again and emptied, in a
// child process killed after one chosen step: of a board write, a copy made or a copy deleted.
// The next start (the sweep a strip's contact sheet runs when it is made) must find the board
// file in its form before the cut operation or after it, every copy it lists whole, and no copy
// in the library folder that no board lists.
class MoodboardLibraryKillTests : public LibraryFixture {
protected:
    MoodboardLibraryStore board(const std::filesystem::path& at,
                                platform::WriteStepObserver observer = {}) {
        return MoodboardLibraryStore(
            at, clock(), [this] { return countedUuid(++issued); }, imageProbe, std::move(observer));
    }

    // The preset's Set 2: two copies of its own and one album image, with settings of its own.
    void placeSnapshot() {
        const auto copyEntry = [&](int number, const std::string& name, std::size_t size) {
            const auto stored =
                "MoodboardLibrary/slot2/" + countedUuid(900 + number).string() + "_" + name;
            writeFile(snapshot.path() / stored, std::string(size, 'c'));
            return Json(MoodboardAsset{.id = countedUuid(800 + number),
                                       .originalFilename = name,
                                       .storedRelativePath = stored,
                                       .byteCount = static_cast<std::int64_t>(size)});
        };
        const auto album = outsideFile("Album/IMG_0042.CR3", std::string(2048, 'r'));
        const auto external = Json(MoodboardAsset{.id = countedUuid(803),
                                                  .originalFilename = "IMG_0042.CR3",
                                                  .storedRelativePath = "",
                                                  .externalFilePath = album.string()});
        writeFile(snapshot.path() / "moodboardLibrary.json",
                  R"({"slot2": {"settings": {"gridColumns": 6}, "assets": [)" +
                      copyEntry(1, "look.jpg", 64 * 1024).dump() + "," +
                      copyEntry(2, "light.jpg", 512).dump() + "," + external.dump() + "]}}");
    }

    // Set 1's board holds copies of the preset's images; the general board lists album files.
    void placeBoards(const std::filesystem::path& boardRoot) {
        // The same identities in every run, so that every run writes the same board file.
        issued = 0;
        auto store = board(boardRoot);
        const auto source = board(snapshot.path());
        ASSERT_TRUE(store.restoreFromPreset(ReferenceFileScope::bySet, 1, source, 2));
        ASSERT_TRUE(store.replaceWithLiveImages(albumImages(), ReferenceFileScope::general, 1));
    }

    std::vector<MoodboardLiveImageImport> albumImages() {
        return {{.fileURL = outsideFile("Album/A.jpg", "aa"), .filename = "A.jpg"},
                {.fileURL = outsideFile("Album/B.jpg", "bbb"), .filename = "B.jpg"}};
    }

    void runOperations(const std::filesystem::path& boardRoot, platform::WriteStepObserver observer,
                       const std::function<void()>& operationDone) {
        auto store = board(boardRoot, std::move(observer));
        const auto source = board(snapshot.path());
        (void)store.restoreFromPreset(ReferenceFileScope::bySet, 1, source, 2);
        operationDone();
        (void)store.replaceWithLiveImages(albumImages(), ReferenceFileScope::bySet, 1);
        operationDone();
        (void)store.restoreFromPreset(ReferenceFileScope::bySet, 1, source, 2);
        operationDone();
        (void)store.removeAll(ReferenceFileScope::bySet, 1);
        operationDone();
    }

    void expectStartLeavesOneOf(const std::filesystem::path& boardRoot,
                                const std::vector<std::string>& allowed,
                                const std::string& context) {
        auto store = board(boardRoot);
        store.removeInterruptedCopies();
        const auto file = readFile(store.boardURL());
        EXPECT_NE(std::ranges::find(allowed, file), allowed.end()) << context << ":\n" << file;
        std::set<std::filesystem::path> listed;
        const auto boards = parseJson(file).value_or(Json::object());
        for (const auto& [key, collection] : boards.items()) {
            for (const auto& stored : collection["assets"]) {
                MoodboardAsset asset;
                readMoodboardAsset(stored, asset);
                const auto image = store.imageURL(asset);
                std::error_code error;
                EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(image, error)),
                          asset.byteCount)
                    << context << ": " << image;
                listed.insert(boardRoot / asset.storedRelativePath);
            }
        }
        // The start finished every cut-short operation's journal, and nothing of it is left.
        const auto journals = detail::libraryJournalFolder(boardRoot);
        EXPECT_TRUE(!std::filesystem::exists(journals) || std::filesystem::is_empty(journals))
            << context;
        if (!std::filesystem::exists(store.libraryFolderURL())) {
            return;
        }
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(store.libraryFolderURL())) {
            if (entry.is_regular_file()) {
                EXPECT_TRUE(listed.contains(entry.path())) << context << ": " << entry.path();
            }
        }
    }

    testing::TemporaryDirectory snapshot;
    platform::FakeImageProbe imageProbe;
    int issued = 0;
};

TEST_F(MoodboardLibraryKillTests, AStartAfterAKillAtAnyStepLeavesOneBoardAndNoCopyItDoesNotList) {
    placeSnapshot();
    // One run without a kill: the steps, where each operation ends, and the board file before
    // the first operation and after each.
    std::vector<std::string> steps;
    std::vector<int> operationEnds;
    std::vector<std::string> boards;
    {
        testing::TemporaryDirectory counted;
        placeBoards(counted.path());
        boards.push_back(readFile(board(counted.path()).boardURL()));
        runOperations(
            counted.path(), [&](std::string_view step, const auto&) { steps.emplace_back(step); },
            [&] {
                operationEnds.push_back(static_cast<int>(steps.size()));
                boards.push_back(readFile(board(counted.path()).boardURL()));
            });
    }
    for (auto kind : {"file copied in", "half written", "renamed", "file deleted"}) {
        EXPECT_NE(std::ranges::find(steps, kind), steps.end()) << kind;
    }

    for (int killAt = 0; killAt <= static_cast<int>(steps.size()); ++killAt) {
        testing::TemporaryDirectory boardRoot;
        placeBoards(boardRoot.path());
        testing::runWritesKilledAt(killAt, [&](platform::WriteStepObserver observer) {
            runOperations(boardRoot.path(), std::move(observer), [] {});
        });
        if (killAt == 0) {
            expectStartLeavesOneOf(boardRoot.path(), {boards.back()}, "not killed");
            continue;
        }
        const auto operation =
            std::ranges::lower_bound(operationEnds, killAt) - operationEnds.begin();
        expectStartLeavesOneOf(boardRoot.path(), {boards[operation], boards[operation + 1]},
                               "killed after step " + std::to_string(killAt) + " (" +
                                   steps[killAt - 1] + ") of operation " +
                                   std::to_string(operation));
    }
}

}  // namespace
}  // namespace lumora
