/*
 * Exercises atomic writing and copying of files, and reading that is bounded in size and limited
 * to regular files. A write goes to a temporary file beside the target, which is flushed and then
 * renamed over it, so the target holds either the old or the new contents. Several tests count the
 * folder's entries afterwards, because a leftover temporary file would show up there. The last
 * test sets out the different reasons a read can be refused.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "support/TemporaryDirectory.h"
#include "support/Unprivileged.h"

namespace lumora::platform {
namespace {

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFiles) {
    testing::TemporaryDirectory folder;
    const auto target = folder / "settings.json";
    ASSERT_TRUE(writeFileAtomically(target, "first"));
    ASSERT_TRUE(writeFileAtomically(target, "second"));
    EXPECT_EQ(readWholeFile(target), "second");
    // One entry means that both writes cleaned up after themselves; a leftover would make it two
    // or three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndReportsWhy) {
    testing::TemporaryDirectory folder;
    const auto target = folder / "settings.json";
    ASSERT_TRUE(writeFileAtomically(target, "kept"));
    testing::ReadOnlyFolder readOnly(folder.path());
    // Runs without privileges because root is not held back by folder permissions, and the write
    // would then succeed.
    const auto result =
        testing::asUnprivilegedUser([&] { return writeFileAtomically(target, "lost"); });
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("settings.json"), std::string::npos);
    EXPECT_EQ(readWholeFile(target), "kept");
}

TEST(AtomicFile, WriterReportsItsStepsInOrder) {
    testing::TemporaryDirectory folder;
    const auto target = folder / "settings.json";
    std::vector<std::string> steps;
    ASSERT_TRUE(writeFileAtomically(
        target, "bytes", [&](std::string_view step, const auto&) { steps.emplace_back(step); }));
    // The flush has to come before the rename: otherwise a crash could leave the target's name on
    // contents that never reached the disk.
    EXPECT_EQ(steps, (std::vector<std::string>{"temporary file created", "half written",
                                               "temporary file flushed", "renamed"}));
}

TEST(AtomicFile, CopiesARegularFileButNeverThroughALink) {
    testing::TemporaryDirectory folder;
    testing::writeFile(folder / "source.json", "legacy");
    ASSERT_TRUE(copyFileAtomically(folder / "source.json", folder / "copy.json"));
    EXPECT_EQ(readWholeFile(folder / "copy.json"), "legacy");

    std::filesystem::create_symlink(folder / "source.json", folder / "link.json");
    std::filesystem::create_directory(folder / "sub");
    for (auto source : {"link.json", "sub", "absent.json"}) {
        // Each refusal must come before target.json is created, as the check after the loop shows.
        EXPECT_FALSE(copyFileAtomically(folder / source, folder / "target.json")) << source;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "target.json"));
    // The four are source.json, copy.json, link.json and sub, so the refused copies left no
    // temporary file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 4);
}

TEST(AtomicFile, RecognisesTheNamesOfItsTemporaryFiles) {
    struct Case {
        const char* name;
        std::optional<std::string> target;
    };
    // A match needs a leading dot, a target name that is not empty, another dot and exactly six
    // letters or digits. ".settings.json.Ab12Z" has only five, and "..Ab12Z9" leaves nothing for
    // the target.
    for (const auto& [name, target] : {
             Case{".settings.json.Ab12Z9", "settings.json"},
             Case{".set-2.json.unreadable.000000", "set-2.json.unreadable"},
             Case{".a.b.c.XXXXXX", "a.b.c"},
             Case{"settings.json.Ab12Z9", std::nullopt},
             Case{".settings.json.Ab12Z", std::nullopt},
             Case{".settings.json_Ab12Z9", std::nullopt},
             Case{".settings.json.Ab-2Z9", std::nullopt},
             Case{"..Ab12Z9", std::nullopt},
             Case{".settings.json", std::nullopt},
         }) {
        EXPECT_EQ(atomicWriteTargetName(name), target) << name;
    }
}

TEST(AtomicFile, MissingFileReadsAsNoValue) {
    testing::TemporaryDirectory folder;
    EXPECT_FALSE(readWholeFile(folder / "absent.json"));
}

// Whatever stands at a stored file's name, the read ends at once: a FIFO nobody writes would
// hold an open for good, and a device or an endless file would be read for good.
TEST(AtomicFile, ReadsOnlyARegularFileOfBoundedSize) {
    testing::TemporaryDirectory folder;
    testing::writeFile(folder / "record.json", "0123456789");
    std::filesystem::create_symlink(folder / "record.json", folder / "linked.json");
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.json");
    // A link to an endless device: the type that counts is that of the file behind the link.
    std::filesystem::create_symlink("/dev/zero", folder / "device.json");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{.sun_family = AF_UNIX};
    const auto socketPath = (folder / "socket.json").string();
    // One byte less than the array holds, so that the zero-initialized address keeps its
    // terminating NUL.
    socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    struct Case {
        std::string name;
        std::uintmax_t byteLimit;
        std::expected<std::string, FileReadRefusal> read;
    };
    // The limit is inclusive: ten bytes pass with a limit of 10 and are too large for 9. Unlike
    // copying, reading follows a link to a regular file. A path that leads through a regular file,
    // as record.json/inside does, counts as missing.
    const std::vector<Case> cases{
        {"record.json", 10, "0123456789"},
        {"linked.json", 10, "0123456789"},
        {"record.json", 9, std::unexpected(FileReadRefusal::tooLarge)},
        {"absent.json", 10, std::unexpected(FileReadRefusal::missing)},
        {"record.json/inside", 10, std::unexpected(FileReadRefusal::missing)},
        {"fifo.json", 10, std::unexpected(FileReadRefusal::notRegularFile)},
        {"folder.json", 10, std::unexpected(FileReadRefusal::notRegularFile)},
        {"device.json", 10, std::unexpected(FileReadRefusal::notRegularFile)},
        {"socket.json", 10, std::unexpected(FileReadRefusal::notRegularFile)},
    };
    for (const auto& [name, byteLimit, read] : cases) {
        EXPECT_EQ(readRegularFile(folder / name, byteLimit), read) << name;
    }
    EXPECT_FALSE(readWholeFile(folder / "fifo.json"));
    ::close(listening);
}

}  // namespace
}  // namespace lumora::platform
