/*
 * Checks how files and URLs are handed to the desktop and how running applications are listed from
 * /proc. Most opening tests use a fake process runner, which returns queued results and records
 * each call, so the exact arguments can be compared without opening anything. The listing tests
 * use a temporary /proc and a test clock, because a listing is kept for a while and new processes
 * are announced only when it is read afresh. One last test runs a real shell and a small script to
 * show that the target arrives unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/linux/BoundedProcessRunner.h"
#include "platform/linux/LinuxWorkspace.h"
#include "support/FakeProcessRunner.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::platform {
namespace {

class LinuxWorkspaceTest : public ::testing::Test {
protected:
    FakeProcessRunner processRunner;
    LinuxWorkspace workspace{processRunner, {.shell = "/bin/sh", .xdgOpen = "xdg-open"}};
};

TEST_F(LinuxWorkspaceTest, FileURIsEncodeEverythingButPlainCharacters) {
    // Quotes, commas and backslashes are encoded as well as spaces, because these URIs are later
    // placed between single quotes in a list passed to gdbus, where a bare quote would end the
    // entry early.
    EXPECT_EQ(LinuxWorkspace::fileURI("/Shoots/Day 1/it's \"A\",B\\.cr3"),
              "file:///Shoots/Day%201/it%27s%20%22A%22%2CB%5C.cr3");
    // Encoding works on bytes: the lone FF becomes %FF, and é, two bytes in UTF-8, becomes %C3%A9.
    EXPECT_EQ(LinuxWorkspace::fileURI(std::string("/bad\xff/é")), "file:///bad%FF/%C3%A9");
}

TEST_F(LinuxWorkspaceTest, OpensFilesByAbsolutePathAsAPositionalParameter) {
    processRunner.enqueue(FakeProcessRunner::exited(0));
    // The name starts with a dash and contains a space. Made absolute it starts with a slash, so
    // the opener cannot take it for an option, and as an argument of its own it is not split at
    // the space.
    EXPECT_TRUE(workspace.openFile("-rf notes.txt"));
    const auto calls = processRunner.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].executable, "/bin/sh");
    ASSERT_EQ(calls[0].arguments.size(), 4u);
    EXPECT_EQ(calls[0].arguments[2], "xdg-open");
    EXPECT_EQ(calls[0].arguments[3], (std::filesystem::current_path() / "-rf notes.txt").string());
}

TEST_F(LinuxWorkspaceTest, OpensOnlyURLsWithAScheme) {
    EXPECT_FALSE(workspace.openURL(""));
    EXPECT_FALSE(workspace.openURL("--help"));
    EXPECT_FALSE(workspace.openURL("no scheme"));
    // The refusals happen before a process is started. That also matters to the fake's queue,
    // which is still empty at this point.
    EXPECT_TRUE(processRunner.calls().empty());
    processRunner.enqueue(FakeProcessRunner::exited(0));
    EXPECT_TRUE(workspace.openURL("mailto:studio@example.com"));
    // The opener's exit status decides the result: 0 is success, and 4 is a failure even though
    // the URL is well formed.
    processRunner.enqueue(FakeProcessRunner::exited(4));
    EXPECT_FALSE(workspace.openURL("https://example.com"));
}

TEST_F(LinuxWorkspaceTest, RevealsThroughTheFileManagerThenFallsBackToTheFolder) {
    processRunner.enqueue(FakeProcessRunner::exited(0, "()\n"));
    EXPECT_TRUE(workspace.revealInFileManager({"/Shoots/a b.cr3", "/Shoots/c.cr3"}));
    auto calls = processRunner.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].executable, "/usr/bin/gdbus");
    // Both files go into one call as a single argument holding a list in GVariant text. The final
    // '' is the empty startup ID that ShowItems takes as its second parameter.
    EXPECT_EQ(
        calls[0].arguments,
        (std::vector<std::string>{"call", "--session", "--dest", "org.freedesktop.FileManager1",
                                  "--object-path", "/org/freedesktop/FileManager1", "--method",
                                  "org.freedesktop.FileManager1.ShowItems",
                                  "['file:///Shoots/a%20b.cr3', 'file:///Shoots/c.cr3']", "''"}));

    // When gdbus fails, a second process opens the containing folder. The recorded calls add up
    // over the test: one from before, the failed gdbus and the opener make 3, and the last has
    // /Shoots as its final argument.
    processRunner.enqueue(FakeProcessRunner::exited(1, "", "Error: no such name\n"));
    processRunner.enqueue(FakeProcessRunner::exited(0));
    EXPECT_TRUE(workspace.revealInFileManager({"/Shoots/a b.cr3"}));
    calls = processRunner.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].arguments.back(), "/Shoots");
}

TEST_F(LinuxWorkspaceTest, ListsThisProcessAmongTheUsersApplications) {
    // The kernel shortens the name in comm to 15 characters, so the expected name is read from
    // there and not taken from the program's path.
    std::ifstream command("/proc/self/comm");
    std::string ownName;
    std::getline(command, ownName);
    bool found = false;
    for (const auto& application : workspace.runningApplications()) {
        if (application.processID == ::getpid()) {
            found = true;
            EXPECT_EQ(application.localizedName, ownName);
            EXPECT_FALSE(application.bundleIdentifier);
        }
    }
    EXPECT_TRUE(found);
}

// The user's processes in a /proc of the test's own, listed on virtual time.
class LinuxWorkspaceListingTest : public ::testing::Test {
protected:
    // A process is a folder named by its number with a comm file inside. Starting a number that
    // already exists rewrites comm, which imitates a process that runs another program.
    void start(int processID, const std::string& name) {
        std::filesystem::create_directories(proc / std::to_string(processID));
        testing::writeFile(proc / std::to_string(processID) / "comm", name + "\n");
    }
    void end(int processID) { std::filesystem::remove_all(proc / std::to_string(processID)); }
    // Lists once the kept listing has aged, so that /proc is read again.
    std::vector<RunningApplication> listAfresh() {
        // Advancing by exactly the lifetime is enough, since a listing of that age no longer
        // counts as fresh.
        clock.advance(LinuxWorkspace::listingLifetime);
        return workspace.runningApplications();
    }
    static std::vector<std::int32_t> processIDs(const std::vector<RunningApplication>& listing) {
        std::vector<std::int32_t> ids;
        for (const auto& application : listing) {
            ids.push_back(application.processID);
        }
        // Directory order is unspecified, so the numbers are sorted before they are compared.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    testing::TemporaryDirectory proc;
    TestClock clock;
    FakeProcessRunner processRunner;
    // The workspace is built from the three members above and must stay declared after them.
    LinuxWorkspace workspace{processRunner, clock, {.procRoot = proc.path()}};
};

TEST_F(LinuxWorkspaceListingTest, AnnouncesTheApplicationsEachReadingFindsNew) {
    std::vector<RunningApplication> launched;
    const auto observer = workspace.notificationCenter().addObserver(
        std::string(applicationDidLaunchNotification), [&](const Notification& notification) {
            // The any_cast throws if the notification carries another type. The callback writes to
            // launched by reference, so launched is declared first and outlives the observer.
            launched.push_back(std::any_cast<RunningApplication>(notification.object));
        });

    start(100, "bash");
    listAfresh();
    EXPECT_TRUE(launched.empty()) << "what ran before the first listing did not just launch";

    start(200, "Capture One");
    start(300, "sh");
    listAfresh();
    // The second listing finds the same processes and must announce nothing more; otherwise 200
    // and 300 would appear twice in seen.
    listAfresh();
    std::vector<std::pair<std::int32_t, std::string>> seen;
    for (const auto& application : launched) {
        seen.emplace_back(application.processID, application.localizedName);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::string>>{{200, "Capture One"},
                                                                       {300, "sh"}}));

    // The same process running another program has launched that program.
    start(300, "xdg-open");
    listAfresh();
    // Two launches came before and one is added: process 300 under its new name, while 100 and 200
    // stay quiet. New is therefore judged by number and name together.
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched.back().localizedName, "xdg-open");
}

TEST_F(LinuxWorkspaceListingTest, ReadsProcOnlyOnceTheKeptListingHasAged) {
    start(100, "bash");
    start(200, "Capture One");
    // Entries of /proc that name no process are passed over, a number too large for one too.
    for (const char* other : {"self", "99999999999999999999"}) {
        std::filesystem::create_directories(proc / other);
        testing::writeFile(proc / other / "comm", "bash\n");
    }
    EXPECT_EQ(processIDs(workspace.runningApplications()), (std::vector<std::int32_t>{100, 200}));

    end(200);
    start(300, "sh");
    // The kept listing is now 0.01 short of its lifetime, so the changes just made to /proc must
    // not show yet. The further 0.01 below completes the lifetime and brings the fresh reading.
    clock.advance(LinuxWorkspace::listingLifetime - 0.01);
    EXPECT_EQ(processIDs(workspace.runningApplications()), (std::vector<std::int32_t>{100, 200}))
        << "a listing younger than its lifetime is answered as kept";

    clock.advance(0.01);
    EXPECT_EQ(processIDs(workspace.runningApplications()), (std::vector<std::int32_t>{100, 300}))
        << "an exit and a launch are seen once the listing has aged";
}

TEST(LinuxWorkspaceOpenTest, HandsTheTargetToTheOpenerUnchanged) {
    testing::TemporaryDirectory folder;
    const auto opener = folder / "xdg-open";
    const auto received = folder / "received";
    testing::writeFile(opener,
                       "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + received.string() + "'\n");
    ::chmod(opener.c_str(), 0755);
    BoundedProcessRunner processRunner;
    LinuxWorkspace workspace{processRunner, {.xdgOpen = opener}};

    // If a shell evaluated this text, the $(…) part would create a file named pwned in the current
    // folder, and the ampersand, quotes or semicolon would break it up.
    const std::string awkward = "https://example.com/?a=1&b=$(touch pwned)\"';x";
    EXPECT_TRUE(workspace.openURL(awkward));
    // The leading 1 proves that the URL arrived as a single argument. The file is read straight
    // after openURL returns, so this also depends on the call waiting for the opener to finish.
    EXPECT_EQ(testing::readFile(received), "1|" + awkward);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
}  // namespace lumora::platform
