#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "model/StoredJson.h"
#include "references/LibraryFixture.h"
#include "references/ReferenceFileLibraryStore.h"
#include "references/detail/LibraryJournal.h"
#include "storage/KilledWrites.h"

namespace lumora {
namespace {

using testing::LibraryFixture;
using testing::readFile;

// A Set's list cleared and a general file removed, in a child process killed after one chosen
// step: of the index write or of the deletions after it. The next start (the sweep of the
// three libraries, as a strip's making runs it) must find the index whole, in its form before
// the cut operation or after it, every copy it lists in place, and no copy that no index
// lists.
class ReferenceFileLibraryKillTests : public LibraryFixture {
protected:
    ReferenceFileLibraryStore library(const std::filesystem::path& libraryRoot,
                                      platform::WriteStepObserver observer = {}) {
        return ReferenceFileLibraryStore(
            libraryRoot, ReferenceFileLibraryNames::referenceFiles(), clock(),
            [this] { return countedUuid(++issued); }, std::move(observer));
    }

    // Three files in Set 1's list and one in the general list, copied in an hour before.
    void placeLibrary(const std::filesystem::path& libraryRoot) {
        // The same identities in every run, so that every run writes the same index.
        issued = 0;
        auto store = library(libraryRoot);
        ASSERT_TRUE(store.importFiles(
            {outsideFile("brief.pdf"), outsideFile("moodboard.jpg"), outsideFile("notes.txt")},
            ReferenceFileScope::bySet, 1, "Shoot"));
        const auto general =
            store.importFiles({outsideFile("map.pdf")}, ReferenceFileScope::general, 1, "Shoot");
        ASSERT_TRUE(general);
        generalID = general->assets.front().id;
        const auto anHourAgo =
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(store.filesFolderURL())) {
            if (entry.is_regular_file()) {
                std::filesystem::last_write_time(entry.path(), anHourAgo);
            }
        }
    }

    void runOperations(const std::filesystem::path& libraryRoot,
                       platform::WriteStepObserver observer,
                       const std::function<void()>& operationDone) {
        auto store = library(libraryRoot, std::move(observer));
        (void)store.removeAll(ReferenceFileScope::bySet, 1);
        operationDone();
        (void)store.removeFile(generalID, ReferenceFileScope::general, 1);
        operationDone();
    }

    void expectStartLeavesOneOf(const std::filesystem::path& libraryRoot,
                                const std::vector<std::string>& allowed,
                                const std::string& context) {
        for (const auto& names :
             {ReferenceFileLibraryNames::referenceFiles(), ReferenceFileLibraryNames::shotLists(),
              ReferenceFileLibraryNames::callSheets()}) {
            ReferenceFileLibraryStore(libraryRoot, names, clock(), uuids())
                .removeInterruptedImports();
        }
        auto store = library(libraryRoot);
        const auto index = readFile(store.indexURL());
        EXPECT_NE(std::ranges::find(allowed, index), allowed.end()) << context << ":\n" << index;
        std::set<std::filesystem::path> listed;
        if (const auto decoded = decodeStored<ReferenceFileLibraryStore::Index>(index)) {
            for (const auto& [key, list] : *decoded) {
                for (const auto& asset : list) {
                    EXPECT_TRUE(std::filesystem::exists(store.fileURL(asset)))
                        << context << ": " << asset.storedRelativePath;
                    listed.insert(store.fileURL(asset));
                }
            }
        }
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(store.filesFolderURL())) {
            if (entry.is_regular_file()) {
                EXPECT_TRUE(listed.contains(entry.path())) << context << ": " << entry.path();
            }
        }
        // The start finished every cut-short operation's journal, and nothing of it is left.
        const auto journals = detail::libraryJournalFolder(libraryRoot);
        EXPECT_TRUE(!std::filesystem::exists(journals) || std::filesystem::is_empty(journals))
            << context;
    }

    int issued = 0;
    Uuid generalID;
};

TEST_F(ReferenceFileLibraryKillTests, AStartAfterAKillAtAnyStepLeavesNoCopyThatNoIndexLists) {
    // One run without a kill: the steps, where each operation ends, and the index before the
    // first operation and after each.
    std::vector<std::string> steps;
    std::vector<int> operationEnds;
    std::vector<std::string> indexes;
    {
        testing::TemporaryDirectory counted;
        placeLibrary(counted.path());
        indexes.push_back(readFile(library(counted.path()).indexURL()));
        runOperations(
            counted.path(), [&](std::string_view step, const auto&) { steps.emplace_back(step); },
            [&] {
                operationEnds.push_back(static_cast<int>(steps.size()));
                indexes.push_back(readFile(library(counted.path()).indexURL()));
            });
    }
    for (auto kind : {"half written", "renamed", "file deleted"}) {
        EXPECT_NE(std::ranges::find(steps, kind), steps.end()) << kind;
    }

    for (int killAt = 0; killAt <= static_cast<int>(steps.size()); ++killAt) {
        testing::TemporaryDirectory libraryRoot;
        placeLibrary(libraryRoot.path());
        testing::runWritesKilledAt(killAt, [&](platform::WriteStepObserver observer) {
            runOperations(libraryRoot.path(), std::move(observer), [] {});
        });
        if (killAt == 0) {
            expectStartLeavesOneOf(libraryRoot.path(), {indexes.back()}, "not killed");
            continue;
        }
        const auto operation =
            std::ranges::lower_bound(operationEnds, killAt) - operationEnds.begin();
        expectStartLeavesOneOf(libraryRoot.path(), {indexes[operation], indexes[operation + 1]},
                               "killed after step " + std::to_string(killAt) + " (" +
                                   steps[killAt - 1] + ") of operation " +
                                   std::to_string(operation));
    }
}

}  // namespace
}  // namespace lumora
