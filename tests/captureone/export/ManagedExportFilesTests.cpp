/*
 * Checks how an export folder is listed and when a wait for its files counts them as finished. The
 * tests write real files into a temporary directory, but time is virtual: at() queues a change,
 * and the clock's sleep observer applies the queued changes that are due whenever the wait sleeps.
 * The moment a wait ends therefore follows from its poll times, and the tests compare it in
 * virtual seconds. A change can take effect only through a sleep, so a wait that never sleeps sees
 * the folder as the test left it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "captureone/export/ManagedExportFiles.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Replaces a file that already exists, so a second call with another size acts as a rewrite. The
// stream is a temporary and closes at the end of the statement, so the full size is on disk on
// return.
void writeFile(const fs::path& file, std::size_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
}

// A folder that changes at given virtual times while a wait sleeps.
class ManagedExportFilesTest : public ::testing::Test {
protected:
    ManagedExportFilesTest() {
        clock.setSleepObserver([this](double) { runDueChanges(); });
    }
    // The observer captures this fixture, so it is detached before the members it uses are
    // destroyed.
    ~ManagedExportFilesTest() override { clock.setSleepObserver({}); }

    // `after` seconds from now.
    void at(double after, std::function<void()> change) {
        // The key is an absolute time. Changes with the same time keep the order in which they
        // were queued.
        changes.emplace(clock.uptime() + after, std::move(change));
    }
    void runDueChanges() {
        // The tolerance lets a change run at the poll it was meant for even when summed sleep
        // steps land a rounding error short of its time.
        while (!changes.empty() && changes.begin()->first <= clock.uptime() + 1e-9) {
            // The change leaves the map before it runs, so it may call at() itself without the
            // erase hitting a newly queued earlier entry.
            auto change = std::move(changes.begin()->second);
            changes.erase(changes.begin());
            change();
        }
    }
    fs::path file(const std::string& name) const { return folder.path() / name; }

    platform::TestClock clock;
    testing::TemporaryDirectory folder;
    std::multimap<double, std::function<void()>> changes;
};

TEST_F(ManagedExportFilesTest, OnlyFinishedVisibleFilesAreListedInFileManagerOrder) {
    writeFile(file("img10.jpg"), 5);
    writeFile(file("img2.jpg"), 5);
    writeFile(file("Sub/a.jpg"), 5);
    writeFile(file("x.jpg.part"), 5);
    writeFile(file("y.TMP"), 5);
    writeFile(file("z.partial"), 5);
    writeFile(file("w.download"), 5);
    writeFile(file(".hidden.jpg"), 5);
    writeFile(file(".cache/inside.jpg"), 5);
    fs::create_directories(file("Empty"));

    // Plain byte order would give Sub/a.jpg, img10.jpg, img2.jpg. The expected order compares 2
    // and 10 as numbers and does not put the capital S first. y.TMP shows that an unfinished
    // suffix also counts in upper case.
    EXPECT_EQ(exportFolderFiles(folder.path()),
              (std::vector<fs::path>{file("img2.jpg"), file("img10.jpg"), file("Sub/a.jpg")}));
    EXPECT_TRUE(exportFolderFiles(file("missing")).empty());

    const auto snapshot = exportFolderSnapshot(folder.path());
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_EQ(snapshot.at(file("img2.jpg").string()).size, 5);
}

TEST_F(ManagedExportFilesTest, FilesCountOnceTheyHoldStillForThreePolls) {
    writeFile(file("a.jpg"), 10);
    at(0.3, [&] { writeFile(file("a.jpg"), 20); });
    const double start = clock.uptime();
    auto files = waitForExportFiles(clock, folder.path(), 1, 20);
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, std::vector<fs::path>{file("a.jpg")});
    // Polls at 0, 0.25 (10 bytes), 0.5 (20 bytes: a change), 0.75 and 1.0 (unchanged twice).
    EXPECT_DOUBLE_EQ(clock.uptime() - start, 1.0);
}

TEST_F(ManagedExportFilesTest, PartialAndEmptyFilesAreNeverFinished) {
    writeFile(file("a.jpg.part"), 10);
    writeFile(file("b.jpg"), 0);
    at(2, [&] { fs::rename(file("a.jpg.part"), file("a.jpg")); });
    at(3, [&] { writeFile(file("b.jpg"), 10); });
    const double start = clock.uptime();
    auto files = waitForExportFiles(clock, folder.path(), 2, 20);
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (std::vector<fs::path>{file("a.jpg"), file("b.jpg")}));
    // b.jpg gets its first bytes at 3, so the polls at 3.0, 3.25 and 3.5 are its three equal ones.
    // a.jpg has held still since 2, but the wait needs both files.
    EXPECT_DOUBLE_EQ(clock.uptime() - start, 3.5);
}

TEST_F(ManagedExportFilesTest, MissingFilesEndTheWaitAtTheDeadline) {
    writeFile(file("a.jpg"), 10);
    writeFile(file("b.jpg"), 10);
    const double start = clock.uptime();
    // Two files hold still from the start, yet a count below the expected three does not end the
    // wait early.
    EXPECT_FALSE(waitForExportFiles(clock, folder.path(), 3, 36));
    EXPECT_NEAR(clock.uptime() - start, 36, 1e-6);

    const double again = clock.uptime();
    // With no time to wait there is no sleep, and one look cannot show that a.jpg holds still, so
    // the existing file does not count.
    EXPECT_FALSE(waitForExportFiles(clock, folder.path(), 1, 0));
    EXPECT_EQ(clock.uptime(), again);
}

TEST_F(ManagedExportFilesTest, AFileArrivingLateStillCountsBeforeTheDeadline) {
    // Seen at 19.0, 19.25 and 19.5, the file completes its three polls before 20.
    at(19, [&] { writeFile(file("late.jpg"), 10); });
    EXPECT_TRUE(waitForExportFiles(clock, folder.path(), 1, 20));
}

TEST_F(ManagedExportFilesTest, AFileTooLateForTheDeadlineDoesNotCount) {
    // The first poll to see the file is at 19.75 and the second at 20.0. The third would come
    // after the deadline.
    at(19.6, [&] { writeFile(file("late.jpg"), 10); });
    EXPECT_FALSE(waitForExportFiles(clock, folder.path(), 1, 20));
}

TEST_F(ManagedExportFilesTest, OnlyTheFirstExpectedFilesInPathOrderAreReturned) {
    for (const char* name : {"c.jpg", "a.jpg", "b.jpg"}) {
        writeFile(file(name), 10);
    }
    EXPECT_EQ(waitForExportFiles(clock, folder.path(), 2, 20),
              (std::vector<fs::path>{file("a.jpg"), file("b.jpg")}));
}

TEST_F(ManagedExportFilesTest, ChangedFilesAreThoseNewOrDifferentFromTheSnapshot) {
    writeFile(file("old.jpg"), 10);
    writeFile(file("redone.jpg"), 10);
    const auto snapshot = exportFolderSnapshot(folder.path());
    // The size goes from 10 to 12 bytes, so the difference shows even if the file system's time
    // stamps are too coarse to tell the writes apart.
    at(0.5, [&] { writeFile(file("redone.jpg"), 12); });
    at(0.5, [&] { writeFile(file("new.jpg"), 12); });

    auto files = waitForChangedExportFiles(clock, folder.path(), snapshot, 2, 20);
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, (std::vector<fs::path>{file("new.jpg"), file("redone.jpg")}));

    // The earlier exports alone never complete a new export.
    EXPECT_FALSE(
        waitForChangedExportFiles(clock, folder.path(), exportFolderSnapshot(folder.path()), 1, 2));
}

TEST(ManagedExportWaitTimeoutTests, TwelveSecondsPerImageAtLeastTwenty) {
    // One image gives 12 seconds, which is raised to 20. Two give 24 and three give 36, both
    // already above the minimum.
    EXPECT_EQ(exportWaitTimeout(1), 20);
    EXPECT_EQ(exportWaitTimeout(2), 24);
    EXPECT_EQ(exportWaitTimeout(3), 36);
}

}  // namespace
}  // namespace lumora
