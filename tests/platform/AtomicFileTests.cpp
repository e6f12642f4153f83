#include <gtest/gtest.h>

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

TEST(AtomicFile, WriterReportsItsStepsInOrder) {
    testing::TemporaryDirectory folder;
    const auto target = folder / "settings.json";
    std::vector<std::string> steps;
    ASSERT_TRUE(writeFileAtomically(
        target, "bytes", [&](std::string_view step, const auto&) { steps.emplace_back(step); }));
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
        EXPECT_FALSE(copyFileAtomically(folder / source, folder / "target.json")) << source;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "target.json"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 4);
}

TEST(AtomicFile, RecognisesTheNamesOfItsTemporaryFiles) {
    struct Case {
        const char* name;
        std::optional<std::string> target;
    };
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

}  // namespace
}  // namespace lumora::platform
