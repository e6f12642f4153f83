#include <gtest/gtest.h>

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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndReportsWhy) {
    testing::TemporaryDirectory folder;
    const auto target = folder / "settings.json";
    ASSERT_TRUE(writeFileAtomically(target, "kept"));
    testing::ReadOnlyFolder readOnly(folder.path());
    const auto result =
        testing::asUnprivilegedUser([&] { return writeFileAtomically(target, "lost"); });
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("settings.json"), std::string::npos);
    EXPECT_EQ(readWholeFile(target), "kept");
}

TEST(AtomicFile, MissingFileReadsAsNoValue) {
    testing::TemporaryDirectory folder;
    EXPECT_FALSE(readWholeFile(folder / "absent.json"));
}

}  // namespace
}  // namespace lumora::platform
