/*
 * Checks what a start deletes from library storage and what it must leave. An operation records
 * the files it is about to make in a journal, and a later start removes a file when an abandoned
 * journal names it and no listing does. The tests lay out storage folders by hand, run the sweeps
 * over them, and look at the files, the remaining journals and whatever was set aside with the
 * suffix ".unreadable". Stores are built anew for each step, as after a restart, and share the
 * fixture's clock and identity counter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>

#include "model/StoredJson.h"
#include "references/LibraryFixture.h"
#include "references/MoodboardLibraryStore.h"
#include "references/ReferenceFileLibraryStore.h"
#include "references/detail/LibraryJournal.h"
#include "support/FakeImageProbe.h"

namespace lumora {
namespace {

using testing::LibraryFixture;
using testing::TemporaryDirectory;
using testing::writeFile;
namespace fs = std::filesystem;

// The start sweep of the three file libraries and the contact sheet, over storage folders as
// users and crashes leave them.
class LibrarySweepTests : public LibraryFixture {
protected:
    // The observer is called at the steps of a write, which lets a test run code in the middle of
    // an operation. Left empty, the store runs without one.
    ReferenceFileLibraryStore references(const fs::path& at,
                                         platform::WriteStepObserver observer = {}) {
        return ReferenceFileLibraryStore(at, ReferenceFileLibraryNames::referenceFiles(), clock(),
                                         uuids(), std::move(observer));
    }
    MoodboardLibraryStore boards(const fs::path& at, platform::WriteStepObserver observer = {}) {
        return MoodboardLibraryStore(at, clock(), uuids(), imageProbe, std::move(observer));
    }

    // What a start runs before any operation: the sweeps of the three libraries and the board.
    void startAgain(const fs::path& at) {
        // Each sweep acts on its own library's journals, so all four have to run to clear a
        // storage folder.
        for (const auto& names :
             {ReferenceFileLibraryNames::referenceFiles(), ReferenceFileLibraryNames::shotLists(),
              ReferenceFileLibraryNames::callSheets()}) {
            ReferenceFileLibraryStore(at, names, clock(), uuids()).removeInterruptedImports();
        }
        boards(at).removeInterruptedCopies();
    }

    // Builds the identity, an underscore and the name: 90 and "late.pdf" give
    // "00000000-0000-4000-8000-000000000090_late.pdf". It does not advance the counter behind
    // uuids(), so a test picks its own numbers.
    static std::string storedName(int number, const std::string& name) {
        return countedUuid(number).string() + "_" + name;
    }
    // Returns the path so that a file can be made inside the expression that lists it. The content
    // does not matter to the sweep tests.
    static fs::path placed(const fs::path& file) {
        writeFile(file, "bytes");
        return file;
    }
    // What a process killed inside an operation leaves: its journal, held by nobody.
    static void abandonJournal(const fs::path& at, const std::string& listingFilename,
                               const std::vector<std::string>& files) {
        // The random name lets several journals lie in one folder. The entries are written as
        // given, so callers pass paths relative to the storage root unless they want a journal
        // that is refused.
        writeFile(detail::libraryJournalFolder(at) / (Uuid::random().string() + ".json"),
                  detail::encodeLibraryJournal({listingFilename, files}));
    }
    // The journals under the root, by name.
    static std::vector<fs::path> journals(const fs::path& at) {
        // Only names ending in ".json" count, which leaves out a journal set aside as
        // ".json.unreadable". The result is sorted because directory iteration has no fixed order.
        std::vector<fs::path> journals;
        if (fs::exists(detail::libraryJournalFolder(at))) {
            for (const auto& entry : fs::directory_iterator(detail::libraryJournalFolder(at))) {
                if (entry.path().extension() == ".json") {
                    journals.push_back(entry.path());
                }
            }
        }
        std::ranges::sort(journals);
        return journals;
    }
    // Stricter than an empty result from journals(): a leftover of another kind, such as a lock or
    // a journal set aside, also makes this false. A folder that was never made counts as empty.
    static bool journalFolderEmpty(const fs::path& at) {
        return !fs::exists(detail::libraryJournalFolder(at)) ||
               fs::is_empty(detail::libraryJournalFolder(at));
    }

    // A file imported into Set 1's reference list, as the strip's reference library does.
    fs::path importedCopy(const fs::path& at, const std::string& name) {
        // Uses the real import, so this copy is named in the index, unlike a file made with
        // placed().
        const auto change =
            references(at).importFiles({outsideFile(name)}, ReferenceFileScope::bySet, 1, "Shoot");
        EXPECT_TRUE(change && change->addedCount == 1);
        return references(at).fileURL(change->assets.back());
    }
    // A copy an import made whose index write never came.
    static fs::path cutShortImport(const fs::path& at) {
        // The copy is on disk and in a journal but in no listing, and those three facts together
        // mark it for removal.
        const std::string copy = "ReferenceFileLibrary/Shoot/slot1/" + storedName(90, "late.pdf");
        abandonJournal(at, "referenceFileLibrary.json", {copy});
        return placed(at / copy);
    }
    // A copy a contact-sheet restore made whose board write never came.
    static fs::path cutShortRestore(const fs::path& at) {
        // The same state for the board, whose journals carry its own listing name.
        const std::string copy = "MoodboardLibrary/slot1/" + storedName(91, "late.jpg");
        abandonJournal(at, "moodboardLibrary.json", {copy});
        return placed(at / copy);
    }
    // A board whose one entry names the file: its copy, or (external) an album image.
    static std::string boardListing(const std::string& key, const std::string& path,
                                    bool external = false) {
        // One of the two path fields is filled. For an external image, emplace() first creates the
        // optional string and hands back a reference, to which the path is then assigned;
        // otherwise the path goes into storedRelativePath.
        MoodboardAsset asset{.id = countedUuid(70), .originalFilename = "look.jpg"};
        (external ? asset.externalFilePath.emplace() : asset.storedRelativePath) = path;
        return Json{
            {key, Json{{"assets", Json::array({Json(asset)})}, {"settings", Json::object()}}}}
            .dump();
    }

    platform::FakeImageProbe imageProbe;
};

// No journal names the needed files, so they must survive whatever the listings say or fail to
// say. The cut-short file placed in most layouts has to disappear, which proves that the sweep did
// run and did not merely keep everything.
TEST_F(LibrarySweepTests, AStartKeepsEveryFileThatNoCutShortOperationMade) {
    struct Placed {
        std::vector<fs::path> needed;
        std::vector<fs::path> cutShort;
    };
    struct Layout {
        std::string name;
        // Builds one storage state below the given root and returns the files to check after the
        // start.
        std::function<Placed(const fs::path& at)> place;
    };
    // Makes a layout from an imported copy and a user's own file next to it; the function given
    // derives the second path from the first.
    const auto keptBeside = [&](const std::string& name,
                                const std::function<fs::path(const fs::path& copy)>& where) {
        // The name and the function are captured by value because the stored lambda runs long
        // after this call's parameters are gone.
        return Layout{name, [=, this](const fs::path& at) {
                          const auto copy = importedCopy(at, "brief.pdf");
                          return Placed{{copy, placed(where(copy))}, {cutShortImport(at)}};
                      }};
    };
    const std::vector<Layout> layouts{
        keptBeside("a file manager's copy beside a copy",
                   [](const fs::path& copy) {
                       return copy.parent_path() / (copy.stem().string() + " (copy).pdf");
                   }),
        keptBeside(
            "a backup in a subfolder",
            [](const fs::path& copy) { return copy.parent_path() / "Backup" / copy.filename(); }),
        keptBeside("a Save As next to a reference copy",
                   [](const fs::path& copy) {
                       return copy.parent_path() / (copy.stem().string() + "-edited.pdf");
                   }),
        {"the index missing",
         [&](const fs::path& at) {
             // With no index at all, every file in the library is unlisted. Being unlisted must
             // not be enough to delete one.
             return Placed{
                 {placed(at / "ReferenceFileLibrary/Shoot/slot1" / storedName(1, "brief.pdf"))},
                 {cutShortImport(at)}};
         }},
        {"a board in a shape the store cannot read",
         [&](const fs::path& at) {
             // Here "assets" is an object with the key "0" where boardListing writes an array, so
             // the text is put together by hand. No cut-short copy is placed, since a board that
             // cannot be read stops its own sweep.
             const auto copy = "MoodboardLibrary/slot1/" + storedName(1, "look.jpg");
             writeFile(at / "moodboardLibrary.json",
                       R"({"slot1": {"settings": {}, "assets": {"0": {"storedRelativePath": ")" +
                           copy + R"("}}}})");
             return Placed{{placed(at / copy)}, {}};
         }},
        {"copies named only by a board kept aside, newer than it",
         [&](const fs::path& at) {
             const auto copy = "MoodboardLibrary/slot1/" + storedName(1, "look.jpg");
             const auto keptAside = at / "moodboardLibrary.json.unreadable";
             // The first 60 characters of a valid board no longer parse, yet they stand for one
             // that listed the copy. Its time is set a day back so that the copy is the newer of
             // the two, and the current board is an empty object. Neither the missing entry nor
             // the newer date may cost the user the file.
             writeFile(keptAside, boardListing("slot1", copy).substr(0, 60));
             fs::last_write_time(keptAside,
                                 fs::file_time_type::clock::now() - std::chrono::hours(24));
             writeFile(at / "moodboardLibrary.json", "{}");
             return Placed{{placed(at / copy)}, {cutShortRestore(at)}};
         }},
        {"the board missing",
         [&](const fs::path& at) {
             return Placed{{placed(at / "MoodboardLibrary/slot1" / storedName(1, "look.jpg"))},
                           {cutShortRestore(at)}};
         }},
        {"a copy listed by an absolute path through a link",
         [&](const fs::path& at) {
             // The link gives the storage folder a second absolute path, and the board names the
             // copy by that one.
             const auto link = outsideFolder() / at.filename();
             fs::create_directory_symlink(at, link);
             const auto copy = "MoodboardLibrary/slot9/" + storedName(1, "album.jpg");
             writeFile(at / "moodboardLibrary.json",
                       boardListing("general", (link / copy).string(), true));
             return Placed{{placed(at / copy)}, {cutShortRestore(at)}};
         }},
    };

    for (const auto& layout : layouts) {
        // Each layout gets its own storage root, so nothing left by one can affect the next. The
        // fixture's outside folder is shared by them all.
        TemporaryDirectory at;
        const auto files = layout.place(at.path());
        startAgain(at.path());
        for (const auto& file : files.needed) {
            EXPECT_TRUE(fs::exists(file)) << layout.name << ": " << file;
        }
        for (const auto& file : files.cutShort) {
            EXPECT_FALSE(fs::exists(file)) << layout.name << ": " << file;
        }
    }
}

TEST_F(LibrarySweepTests, AStartBesideARunningOperationLeavesTheCopiesItMakes) {
    // The other instance starts while this one's operation is between its copies and its
    // listing write.
    const auto sweepAtFirstCopy = [&](bool& swept) {
        // The start runs synchronously inside the operation's own call, right after its first
        // copy. The flag limits it to that one moment. It is held by reference, so the caller's
        // variable has to outlive the store that keeps this observer.
        return [&](std::string_view step, const fs::path&) {
            if (step == "file copied in" && !swept) {
                swept = true;
                startAgain(root());
            }
        };
    };
    {
        bool swept = false;
        auto library = references(root(), sweepAtFirstCopy(swept));
        // With two files, one copy exists when the sweep runs and the other is made after it. Both
        // have to be there at the end.
        const auto change = library.importFiles({outsideFile("a.pdf"), outsideFile("b.pdf")},
                                                ReferenceFileScope::general, 1, "Shoot");
        // If the observer was not called, the copies would exist anyway and the checks below would
        // show nothing.
        ASSERT_TRUE(swept && change);
        for (const auto& asset : change->assets) {
            EXPECT_TRUE(fs::exists(library.fileURL(asset))) << asset.storedRelativePath;
        }
    }
    {
        // The preset is a complete storage folder of its own. Its slot 2 is restored into set 1 of
        // the library under test, so the copy being made belongs to the target and not to the
        // snapshot.
        TemporaryDirectory snapshot;
        const auto stored = "MoodboardLibrary/slot2/" + storedName(80, "look.jpg");
        placed(snapshot.path() / stored);
        writeFile(snapshot.path() / "moodboardLibrary.json", boardListing("slot2", stored));
        bool swept = false;
        auto board = boards(root(), sweepAtFirstCopy(swept));
        const auto restored =
            board.restoreFromPreset(ReferenceFileScope::bySet, 1, boards(snapshot.path()), 2);
        ASSERT_TRUE(swept && restored);
        ASSERT_EQ(restored->size(), 1u);
        EXPECT_TRUE(fs::exists(board.imageURL(restored->front())));
    }
    // Both finished operations have to clear away their journals and whatever they used to lock
    // them.
    EXPECT_TRUE(journalFolderEmpty(root()));
}

// One abandoned journal names six files, and each but one has a reason to stay or is not there at
// all. Only the copy called "cut.pdf" may be deleted.
TEST_F(LibrarySweepTests, AStartRemovesOnlyTheJournaledFilesThatNoListingNames) {
    const auto folder = root() / "ReferenceFileLibrary";
    const auto listed = importedCopy(root(), "listed.pdf");
    // Listed by the board only, through a link to the storage folder.
    const auto link = outsideFolder() / "Studio";
    fs::create_directory_symlink(root(), link);
    const auto onBoard = placed(folder / "slot1" / storedName(60, "board.jpg"));
    // The entry reaches the file through the link, while the journal names it relative to the
    // root. The sweep must see that both mean one file, and it must consult the board even though
    // the journal belongs to the reference library.
    writeFile(root() / "moodboardLibrary.json",
              boardListing("general", (link / onBoard.lexically_relative(root())).string(), true));
    const auto unlisted = placed(folder / "slot1" / storedName(61, "cut.pdf"));
    // A link where a copy was to be made, and a folder the user linked into the library.
    const auto target = outsideFile("target.pdf");
    const auto linkedCopy = folder / "slot1" / storedName(62, "link.pdf");
    // The journaled name is itself a link to a file outside the library. Neither the link nor its
    // target may be removed.
    fs::create_symlink(target, linkedCopy);
    // Through this folder a journaled path that looks as if it lies in the library leads to a file
    // outside it.
    fs::create_directory_symlink(outsideFolder(), folder / "Linked");
    const auto throughLinkedFolder = placed(outsideFolder() / storedName(63, "x.pdf"));
    const auto relative = [&](const fs::path& file) {
        return file.lexically_relative(root()).string();
    };
    // The last entry names a file that does not exist, as when an operation stops before making
    // it. That must not keep the journal from being finished.
    abandonJournal(root(), "referenceFileLibrary.json",
                   {relative(listed), relative(onBoard), relative(unlisted), relative(linkedCopy),
                    "ReferenceFileLibrary/Linked/" + throughLinkedFolder.filename().string(),
                    "ReferenceFileLibrary/slot1/" + storedName(64, "never-made.pdf")});
    // Another library's journal is left to that library's sweep.
    const auto shotListCopy = placed(root() / "ShotListLibrary/slot1" / storedName(65, "s.pdf"));
    abandonJournal(root(), "shotListLibrary.json", {relative(shotListCopy)});
    // An operation that runs now holds its journal.
    const auto running = placed(folder / "slot1" / storedName(66, "running.pdf"));
    auto begun = detail::LibraryJournal::begin(root(), "referenceFileLibrary.json", {running});
    ASSERT_TRUE(begun);
    // Kept in an optional so that the operation can be ended in mid-test with reset(). Until then
    // the journal is held, which is the one thing protecting the running copy, as no listing names
    // it.
    std::optional<detail::LibraryJournal> journal(std::move(*begun));

    // Runs the reference library's sweep alone, so the shot list journal has nobody to act on it
    // yet.
    references(root()).removeInterruptedImports();

    EXPECT_FALSE(fs::exists(unlisted));
    for (const auto& file : {listed, onBoard, target, throughLinkedFolder, shotListCopy, running}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    // exists() would follow the link and report on the target, so the link itself is asked about.
    EXPECT_TRUE(fs::is_symlink(linkedCopy));
    // The finished journal is gone; the other library's and the running one's stay.
    EXPECT_EQ(journals(root()).size(), 2u);

    // Ending the operation takes its journal away. From then on nothing names the running copy as
    // unfinished, so the full start below keeps it although no listing has it, while the shot list
    // copy now goes.
    journal.reset();
    startAgain(root());
    EXPECT_FALSE(fs::exists(shotListCopy));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(journalFolderEmpty(root()));
}

// Every case puts one odd journal beside two ordinary abandoned ones. The ordinary ones must still
// be carried out, so a refused journal may not stop the sweep.
TEST_F(LibrarySweepTests, AJournalThatCannotBeTrustedIsSetAsideAndTheSweepGoesOn) {
    const std::string hostileCopy = "ReferenceFileLibrary/slot1/" + storedName(50, "kept.pdf");
    const auto encoded = [](const std::string& listing, const std::string& file) {
        return detail::encodeLibraryJournal({listing, {file}});
    };
    struct Hostile {
        // The journal is a function of the storage root because the absolute path case needs it.
        // An empty placeLock leaves the lock's place free.
        std::string name;
        std::function<std::string(const fs::path& at)> journal;
        // What stands where the journal's lock goes.
        std::function<void(const fs::path& lock)> placeLock;
        // A later version's journal is still one of ours: its copy is removed.
        bool honoured = false;
    };
    const std::vector<Hostile> hostiles{
        {"a later version's journal with one key more",
         [&](const fs::path&) {
             // Written by hand because the encoder is given only a listing and files. The
             // additional key has to be ignored, not taken as damage.
             return R"({"listing": "referenceFileLibrary.json", "files": [")" + hostileCopy +
                    R"("], "reason": "import"})";
         },
         {},
         true},
        {"a path with \"..\"",
         [&](const fs::path&) {
             // Once resolved, this path is the copy itself, inside the right folder. It is refused
             // for its form, not for where it leads.
             return encoded("referenceFileLibrary.json",
                            "ReferenceFileLibrary/slot1/../slot1/" +
                                fs::path(hostileCopy).filename().string());
         }},
        {"an absolute path",
         [&](const fs::path& at) {
             // Also names the right file, but a journal's entries have to be relative to the root.
             return encoded("referenceFileLibrary.json", (at / hostileCopy).string());
         }},
        {"a journal cut short",
         [&](const fs::path&) {
             const auto bytes = encoded("referenceFileLibrary.json", hostileCopy);
             // Dropping the last four characters leaves the text without its end, as after an
             // interrupted write.
             return bytes.substr(0, bytes.size() - 4);
         }},
        {"a lock that is a folder",
         [&](const fs::path&) { return encoded("referenceFileLibrary.json", hostileCopy); },
         [](const fs::path& lock) { fs::create_directory(lock); }},
        {"a lock that is a link",
         [&](const fs::path&) { return encoded("referenceFileLibrary.json", hostileCopy); },
         [this](const fs::path& lock) { fs::create_symlink(outsideFile("lock"), lock); }},
        {"an unknown listing",
         [&](const fs::path&) { return encoded("laterLibrary.json", hostileCopy); }},
        {"a file outside its library's folder",
         [&](const fs::path&) { return encoded("callSheetLibrary.json", hostileCopy); }},
    };
    for (const auto& hostile : hostiles) {
        TemporaryDirectory at;
        const auto referenceCopy = cutShortImport(at.path());
        const auto boardCopy = cutShortRestore(at.path());
        const auto hostileJournal =
            detail::libraryJournalFolder(at.path()) / (Uuid::random().string() + ".json");
        writeFile(hostileJournal, hostile.journal(at.path()));
        if (hostile.placeLock) {
            hostile.placeLock(detail::libraryJournalLockFile(hostileJournal));
        }
        // Listed nowhere and named by the journal, so it would be deleted if the journal were
        // accepted. Its survival is the sign of a refusal.
        const auto copy = placed(at.path() / hostileCopy);

        // The second start shows that a journal set aside is not picked up again and that the
        // outcome stays the same.
        startAgain(at.path());
        startAgain(at.path());

        EXPECT_FALSE(fs::exists(referenceCopy)) << hostile.name;
        EXPECT_FALSE(fs::exists(boardCopy)) << hostile.name;
        // The two outcomes exclude each other: an honoured journal costs the copy and leaves
        // nothing behind, while a refused one keeps the copy and is itself kept under the new
        // name.
        EXPECT_EQ(fs::exists(copy), !hostile.honoured) << hostile.name;
        EXPECT_TRUE(journals(at.path()).empty()) << hostile.name;
        const auto keptAside = hostileJournal.string() + ".unreadable";
        EXPECT_EQ(fs::exists(keptAside), !hostile.honoured) << hostile.name;
        if (!hostile.honoured) {
            // The set-aside file must hold the original bytes. Calling the function again gives
            // the same text, since it depends only on the root and on fixed strings.
            EXPECT_EQ(testing::readFile(keptAside), hostile.journal(at.path())) << hostile.name;
        }
    }
}

TEST_F(LibrarySweepTests, AJournalFolderThatCannotBeWrittenIsSweptOnceItCanBe) {
    // Permission bits do not hold root back, so the lock could be made and the first half of the
    // test would fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    const auto cutShort = cutShortImport(root());
    const auto folder = detail::libraryJournalFolder(root());
    // Set after the journal is in place. The folder can still be listed and its journal read, but
    // no lock file can be created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    startAgain(root());
    // A journal whose lock cannot be made is no journal to act on yet.
    EXPECT_TRUE(fs::exists(cutShort));
    // The journal has to stay where it is, or the later start would have nothing to tell it about
    // the copy.
    EXPECT_EQ(journals(root()).size(), 1u);

    fs::permissions(folder, fs::perms::owner_all);
    startAgain(root());
    EXPECT_FALSE(fs::exists(cutShort));
    EXPECT_TRUE(journalFolderEmpty(root()));
}

// A listing that cannot be read whole stops its own library's sweep, which cannot tell its
// cut-short copies from those it lists, and only that one. A FIFO at a listing's name lists
// nothing: it is set aside and its library swept as one without a listing.
TEST_F(LibrarySweepTests, AListingThatCannotBeReadWholeStopsOnlyItsOwnLibrarysSweep) {
    // The listing name says which library is hit, and setAside whether the start is expected to
    // move the bad listing away and carry on with that library.
    struct Fault {
        std::string name;
        std::string listing;
        std::function<void(const fs::path& listing)> place;
        bool setAside = false;
    };
    // Opening a FIFO for reading normally blocks until a writer appears, so a start that simply
    // opened the listing would hang in the last two cases.
    const std::vector<Fault> faults{
        {"an index that does not decode", "callSheetLibrary.json",
         [](const fs::path& listing) { writeFile(listing, "{"); }},
        {"a board in a shape the store cannot read", "moodboardLibrary.json",
         [](const fs::path& listing) { writeFile(listing, R"({"slot1": {"assets": {}}})"); }},
        {"an index nested beyond the bound", "referenceFileLibrary.json",
         [](const fs::path& listing) {
             // The brackets balance, so the depth is what is wrong and not the syntax. A parser
             // that recursed without a limit could run out of stack here.
             writeFile(listing, std::string(1'000'000, '[') + std::string(1'000'000, ']'));
         }},
        {"an index that is a folder", "shotListLibrary.json",
         [](const fs::path& listing) { fs::create_directories(listing); }},
        {"a board that is a FIFO", "moodboardLibrary.json",
         [](const fs::path& listing) { ASSERT_EQ(::mkfifo(listing.c_str(), 0600), 0); }, true},
        {"an index that is a FIFO", "referenceFileLibrary.json",
         [](const fs::path& listing) { ASSERT_EQ(::mkfifo(listing.c_str(), 0600), 0); }, true},
    };
    // One cut-short copy in each library, by the listing that should have named it.
    const std::vector<std::pair<std::string, std::string>> libraries{
        {"referenceFileLibrary.json", "ReferenceFileLibrary/slot1/"},
        {"shotListLibrary.json", "ShotListLibrary/slot1/"},
        {"callSheetLibrary.json", "CallSheetLibrary/slot1/"},
        {"moodboardLibrary.json", "MoodboardLibrary/slot1/"},
    };
    for (const auto& fault : faults) {
        TemporaryDirectory at;
        std::map<std::string, fs::path> copies;
        for (const auto& [listing, folder] : libraries) {
            // The map grows by one on each turn, so the four copies get the numbers 80 to 83.
            const auto copy = folder + storedName(static_cast<int>(copies.size()) + 80, "late");
            abandonJournal(at.path(), listing, {copy});
            copies[listing] = placed(at.path() / copy);
        }
        const auto listing = at.path() / fault.listing;
        fault.place(listing);
        // Taken before the start so that the set-aside entry can be compared with it: a FIFO has
        // to be moved as a FIFO, not replaced by a file. Reading the status does not open it.
        const auto placedType = fs::symlink_status(listing).type();

        startAgain(at.path());

        for (const auto& [owner, copy] : copies) {
            // With a broken callSheetLibrary.json the call sheet copy stays and the other three
            // go, leaving one journal for a later start. With a FIFO the listing is moved away,
            // all four copies go and no journal is left.
            EXPECT_EQ(fs::exists(copy), owner == fault.listing && !fault.setAside)
                << fault.name << ": " << owner;
        }
        EXPECT_EQ(journals(at.path()).size(), fault.setAside ? 0u : 1u) << fault.name;
        const auto keptAside = fs::path(listing.string() + ".unreadable");
        EXPECT_EQ(fs::symlink_status(keptAside).type(),
                  fault.setAside ? placedType : fs::file_type::not_found)
            << fault.name;
        // A listing that merely stopped its sweep has to stay under its own name, whatever is
        // wrong with it.
        EXPECT_EQ(fs::exists(fs::symlink_status(listing)), !fault.setAside) << fault.name;
    }
}

}  // namespace
}  // namespace lumora
