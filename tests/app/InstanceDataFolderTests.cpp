/*
 * Checks that each spelling of a data folder's path resolves to one canonical path, whether or not
 * the folder exists yet.
 */
#include <gtest/gtest.h>

#include "app/InstanceDataFolder.h"
#include "support/TemporaryDirectory.h"

namespace lumora::testing {
namespace {

TEST(InstanceDataFolderTest, EveryWayToTheSameFolderGivesOneAnswer) {
    TemporaryDirectory work;
    // The temporary folder may itself lie behind a link, as /var does on macOS, so expected paths
    // start from its canonical form.
    const auto data = std::filesystem::canonical(work.path()) / "data";
    std::filesystem::create_directories(data / "Lumora");
    std::filesystem::create_directories(work / "elsewhere");
    std::filesystem::create_directory_symlink(data, work / "linked");
    std::filesystem::create_directory_symlink(data / "Lumora", work / "linkedRoot");

    const auto folder = instanceDataFolder(data / "Lumora");
    EXPECT_EQ(folder, data / "Lumora");
    // In the last one, `elsewhere/..` leads back to `work`, `linked` to `data`, and the dot and
    // the trailing slash drop out, leaving `data/Lumora`.
    const std::filesystem::path spellings[] = {
        work / "linked" / "Lumora",
        work / "linkedRoot",
        data / "." / "Lumora",
        data / "Lumora" / ".",
        (data / "Lumora").string() + "/",
        work / "elsewhere" / ".." / "data" / "Lumora",
        work / "elsewhere" / ".." / "linked" / "." / "Lumora" / "",
    };
    for (const auto& spelling : spellings) {
        EXPECT_EQ(instanceDataFolder(spelling), folder) << spelling;
    }
    EXPECT_NE(instanceDataFolder(work / "elsewhere"), folder);
}

TEST(InstanceDataFolderTest, AFolderNotMadeYetIsNamedBelowItsResolvedParent) {
    TemporaryDirectory work;
    const auto data = std::filesystem::canonical(work.path()) / "data";
    std::filesystem::create_directories(data);
    std::filesystem::create_directory_symlink(data, work / "linked");

    EXPECT_EQ(instanceDataFolder(work / "linked" / "." / "Lumora"), data / "Lumora");
    // `new` does not exist, so `new/..` has to cancel out in the text; what remains is
    // `linked/Lumora`, with the link resolved.
    EXPECT_EQ(instanceDataFolder(work / "linked" / "new" / ".." / "Lumora" / ""), data / "Lumora");
}

}  // namespace
}  // namespace lumora::testing
