/*
 * Checks how one run reaches another through a Unix socket: which folders may hold it, how its
 * path is built, how that name is freed, and how a request is answered. The environment, user id
 * and base folders are passed in, so temporary folders replace the real runtime and shared ones.
 * In the last test a single thread plays both sides, so the order matters: send, accept, read,
 * reply, and only then wait for the answer. Raw descriptors have no owner and must be closed by
 * hand.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/InstanceSocket.h"
#include "app/ReopenRequest.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

platform::EnvironmentLookup environmentOf(std::map<std::string, std::string> variables) {
    // The map is captured by value, so the lookup can outlive the argument. A name that is not in
    // it reads as unset; the real environment is not consulted.
    return [variables](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

void makeFolder(const fs::path& folder, mode_t mode) {
    // The mode is set in a second step because the umask cuts bits from a newly made folder, while
    // chmod applies the mode as given.
    fs::create_directories(folder);
    ::chmod(folder.c_str(), mode);
}

// The places of a test: a system runtime folder for the user when `withSystemRuntime`, and a
// shared temporary folder open to all.
InstanceSocketPlaces placesIn(const fs::path& work, bool withSystemRuntime) {
    // The sticky bit lets everyone add entries here without letting them remove or rename those of
    // others, as in a usual /tmp.
    makeFolder(work / "tmp", 01777);
    makeFolder(work / "run-user", 0755);
    if (withSystemRuntime) {
        makeFolder(work / "run-user" / std::to_string(::geteuid()), 0700);
    }
    return {.userRuntimeFolders = work / "run-user", .sharedTemporaryFolder = work / "tmp"};
}

platform::EnvironmentLookup runtimeFolder(const std::string& runtime) {
    // An empty string leaves the variable out altogether rather than setting it to an empty value.
    return environmentOf(runtime.empty()
                             ? std::map<std::string, std::string>{}
                             : std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", runtime}});
}

TEST(InstanceSocketTest, TheFoldersAreTheUsersOwnClosedRuntimeFoldersThenOneMadeForIt) {
    // `runtime` sets up its situation below `work` and returns the value for XDG_RUNTIME_DIR;
    // `usesRuntime` tells whether that folder must be accepted.
    struct Case {
        std::string name;
        std::function<std::string(const fs::path& work)> runtime;
        bool usesRuntime;
    };
    // Just the real folder with mode 0700 passes. Mode 0750 already fails because the group can
    // get in, and the link fails although its target is private. The comma in the lambdas makes
    // the folder first, then yields its path.
    const std::vector<Case> cases{
        {"private",
         [](const fs::path& w) { return makeFolder(w / "run", 0700), (w / "run").string(); }, true},
        {"unset", [](const fs::path&) { return std::string(); }, false},
        {"relative", [](const fs::path&) { return std::string("run"); }, false},
        {"missing", [](const fs::path& w) { return (w / "nowhere").string(); }, false},
        {"open to the group",
         [](const fs::path& w) { return makeFolder(w / "run", 0750), (w / "run").string(); },
         false},
        {"open to all",
         [](const fs::path& w) { return makeFolder(w / "run", 01777), (w / "run").string(); },
         false},
        {"a link to a private folder",
         [](const fs::path& w) {
             makeFolder(w / "run", 0700);
             fs::create_directory_symlink(w / "run", w / "linked");
             return (w / "linked").string();
         },
         false},
        {"a file", [](const fs::path& w) { return writeFile(w / "run", ""), (w / "run").string(); },
         false},
    };
    for (const auto& test : cases) {
        for (const bool withSystemRuntime : {false, true}) {
            SCOPED_TRACE(test.name + (withSystemRuntime ? ", with /run/user" : ""));
            TemporaryDirectory work;
            const auto places = placesIn(work.path(), withSystemRuntime);
            const auto runtime = test.runtime(work.path());
            const auto folders = instanceSocketFolders(runtimeFolder(runtime), ::geteuid(), places);
            ASSERT_TRUE(folders) << folders.error();
            // Order is part of the result: the folder from the environment, the system's one for
            // the user, then the one under `tmp`. That last one is expected even when an earlier
            // folder is usable.
            std::vector<fs::path> expected;
            if (test.usesRuntime) {
                expected.push_back(runtime);
            }
            if (withSystemRuntime) {
                expected.push_back(places.userRuntimeFolders / std::to_string(::geteuid()));
            }
            expected.push_back(work / "tmp" / ("lumora-" + std::to_string(::geteuid())));
            EXPECT_EQ(*folders, expected);
            struct stat status {};
            // The test never made this folder, so finding it shows that instanceSocketFolders()
            // did. lstat looks at the entry itself, so a link to a private folder would not match.
            ASSERT_EQ(::lstat(expected.back().c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
        }
    }
}

TEST(InstanceSocketTest, AFolderOfAnotherUserOrOpenToOthersIsNeverUsed) {
    TemporaryDirectory work;
    const auto places = placesIn(work.path(), true);
    makeFolder(work / "run", 0700);
    const auto ownName = "lumora-" + std::to_string(::geteuid());
    const auto environment = runtimeFolder((work / "run").string());

    // Every folder is this process's: to another user none is its own.
    const auto otherUser = instanceSocketFolders(environment, ::geteuid() + 1, places);
    // With no folder left to offer, the call fails with a reason instead of returning an empty
    // list.
    ASSERT_FALSE(otherUser);
    EXPECT_NE(otherUser.error().find("belongs to another user"), std::string::npos)
        << otherUser.error();

    // What someone else made at the shared name first: open, a link, a file.
    fs::remove(places.userRuntimeFolders / std::to_string(::geteuid()));
    const std::vector<std::function<void(const fs::path&)>> squatters{
        [](const fs::path& at) { makeFolder(at, 0777); },
        [&](const fs::path& at) { fs::create_directory_symlink(work / "run", at); },
        [](const fs::path& at) { writeFile(at, ""); },
    };
    for (const auto& squat : squatters) {
        // Clears what the previous round left, be it folder, link or file. A link is removed
        // without following it, so `run` survives for the next check.
        fs::remove_all(work / "tmp" / ownName);
        squat(work / "tmp" / ownName);
        EXPECT_FALSE(instanceSocketFolders(runtimeFolder(""), ::geteuid(), places));
        // Which leaves the runtime folder as the one place.
        EXPECT_EQ(instanceSocketFolders(environment, ::geteuid(), places),
                  std::vector<fs::path>{work / "run"});
    }
}

TEST(InstanceSocketTest, TheNameComesFromTheDataFolderIdentityAlone) {
    // The identity goes into the name unchanged, after `lumora-`, so runs on different data
    // folders get different sockets.
    EXPECT_EQ(instanceSocketPath("/run/user/1000", "2049-77"), "/run/user/1000/lumora-2049-77");
    EXPECT_NE(instanceSocketPath("/run/user/1000", "2049-77"),
              instanceSocketPath("/run/user/1000", "2049-78"));
}

// A socket listening at the path, as the running one does.
int listenAt(const fs::path& path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most all but one byte is filled, so the path stays
    // zero-terminated; copy() adds no terminator itself.
    path.native().copy(address.sun_path, sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The backlog lets a connection complete before accept() is called, which the single-threaded
    // exchange in the last test relies on.
    EXPECT_EQ(::listen(descriptor, 4), 0);
    // The caller has to close it. Closing leaves the socket's entry on disk, which is how the
    // tests get a socket that nobody listens on.
    return descriptor;
}

TEST(InstanceSocketTest, WhateverSitsAtTheNameIsClearedForTheRunThatHoldsTheFolder) {
    TemporaryDirectory work;
    const auto socket = work / "lumora-1-2";
    // A name with nothing at it already counts as cleared.
    EXPECT_TRUE(clearInstanceSocketName(socket));

    ::close(listenAt(socket));  // left by a run that ended badly
    EXPECT_TRUE(clearInstanceSocketName(socket));
    // symlink_status looks at the entry itself, so a link left dangling would still be noticed;
    // plain exists() would follow it and report nothing there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));

    writeFile(work / "elsewhere", "kept");
    fs::create_symlink(work / "elsewhere", socket);
    EXPECT_TRUE(clearInstanceSocketName(socket));
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));
    EXPECT_EQ(readFile(work / "elsewhere"), "kept");

    fs::create_directory(socket);
    // An empty folder is removed, not moved aside: the loop below needs the `.in-the-way` name to
    // be free in its first round.
    EXPECT_TRUE(clearInstanceSocketName(socket));
    EXPECT_FALSE(fs::exists(socket));

    // A folder with something in it is moved aside, whatever it holds kept.
    for (const char* name : {".in-the-way", ".in-the-way-1"}) {
        fs::create_directory(socket);
        // The note holds the suffix expected for its round. The second round finds `.in-the-way`
        // taken and must use `.in-the-way-1`, and the content shows which folder ended up where.
        writeFile(socket / "note", name);
        EXPECT_TRUE(clearInstanceSocketName(socket));
        EXPECT_FALSE(fs::exists(socket));
        EXPECT_EQ(readFile(fs::path(socket.string() + name) / "note"), name);
    }
}

TEST(InstanceSocketTest, OnlyAnAnswerThatTheStripShowsCountsAsShown) {
    TemporaryDirectory work;
    const auto socket = work / "lumora-1-2";
    // With nothing there, a folder in the way or a dead socket, send() must fail at once instead
    // of giving a request to wait on.
    EXPECT_FALSE(ReopenRequest::send(socket));
    fs::create_directory(socket);
    EXPECT_FALSE(ReopenRequest::send(socket));
    fs::remove(socket);
    ::close(listenAt(socket));
    EXPECT_FALSE(ReopenRequest::send(socket)) << "a socket nothing listens on";
    // bind() refuses a name that exists, so the dead socket's entry has to go before a new one can
    // listen.
    fs::remove(socket);

    const int listening = listenAt(socket);
    // `closes` says whether the other side hangs up after its reply; an empty `answer` means still
    // undecided when the wait runs out.
    struct Case {
        std::string reply;
        bool closes;
        std::optional<ReopenAnswer> answer;
    };
    // A full line or the end of the connection settles the answer. So "shown" without a line end
    // stays open while the connection does, and silence followed by a close means not shown. The
    // 100 characters without a line end are settled as not shown even though the other side stays
    // connected.
    const std::vector<Case> cases{
        {"shown\n", true, ReopenAnswer::shown},
        {"shown\n", false, ReopenAnswer::shown},
        {"quitting\n", true, ReopenAnswer::notShown},
        {"", true, ReopenAnswer::notShown},
        {"", false, std::nullopt},
        {"shown", false, std::nullopt},
        {"shown and more\n", true, ReopenAnswer::notShown},
        {std::string(100, 'x'), false, ReopenAnswer::notShown},
    };
    for (const auto& test : cases) {
        auto request = ReopenRequest::send(socket);
        ASSERT_TRUE(request) << test.reply;
        const int running = ::accept(listening, nullptr, nullptr);
        // Zeroed and larger than the request line, so the bytes received form a terminated string
        // for the comparison below.
        char asked[16] = {};
        EXPECT_EQ(::recv(running, asked, sizeof(asked), 0),
                  static_cast<ssize_t>(reopenRequestLine.size()));
        EXPECT_EQ(std::string(asked), reopenRequestLine);
        EXPECT_TRUE(isPeerThisUser(running));
        // The same connection checked against a different user id must be refused, which shows
        // that the peer's id is really compared.
        EXPECT_FALSE(isPeerThisUser(running, ::geteuid() + 1));
        ::send(running, test.reply.data(), test.reply.size(), 0);
        // Hanging up before the wait lets the request see the end of the connection. The other
        // cases stay open until after it, so a pending reply is not mistaken for a finished one.
        if (test.closes) {
            ::close(running);
        }
        // Every answer that came is already there; the wait only covers the kernel's hand-over.
        EXPECT_EQ(request->awaitAnswer(test.answer ? 5000ms : 0ms), test.answer)
            << "\"" << test.reply << "\"";
        if (!test.closes) {
            ::close(running);
        }
    }
    ::close(listening);
}

}  // namespace
}  // namespace lumora::testing
