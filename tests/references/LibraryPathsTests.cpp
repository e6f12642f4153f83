/*
 * Checks the pure functions that turn scopes, file names and session names into the names and
 * relative paths used in library storage. Nothing here touches the disk, so the paths need not
 * exist.
 */
#include <gtest/gtest.h>

#include "references/LibraryPaths.h"

namespace lumora {
namespace {

// The general scope ignores the slot number altogether. By set, 12 gives "slot12", while 0 and -3
// both give "slot1".
TEST(LibraryPathsTests, ScopeKeyIsGeneralOrTheSlotWithSlotsBelowOneCountingAsOne) {
    EXPECT_EQ(libraryScopeKey(ReferenceFileScope::general, 7), "general");
    EXPECT_EQ(libraryScopeKey(ReferenceFileScope::general, 0), "general");
    EXPECT_EQ(libraryScopeKey(ReferenceFileScope::bySet, 12), "slot12");
    EXPECT_EQ(libraryScopeKey(ReferenceFileScope::bySet, 0), "slot1");
    EXPECT_EQ(libraryScopeKey(ReferenceFileScope::bySet, -3), "slot1");
}

// In "Call sheet (final)#2.pdf" the run ")#" becomes one underscore. Dots, blanks and underscores
// are then trimmed from the ends, so "###.pdf" ends as "pdf" and "..." leaves nothing, which
// brings in the fallback name.
TEST(LibraryPathsTests, SanitizedFileNameReplacesRunsAndTrims) {
    struct Case {
        std::string name;
        std::optional<std::string> extension;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"brief.pdf", std::nullopt, "brief.pdf"},
        {"Call sheet (final)#2.pdf", std::nullopt, "Call sheet _final_2.pdf"},
        {"###.pdf", std::nullopt, "pdf"},
        {"...", std::nullopt, "Reference File"},
        {"%%%", std::nullopt, "Reference File"},
        {"Zoë Ünterwegs.pdf", std::nullopt, "Zo_ _nterwegs.pdf"},
        {"  _plan_.txt  ", std::nullopt, "plan_.txt"},
        {"IMG_0042.CR3", "jpg", "IMG_0042.jpg"},
        {"/Volumes/Shoot/look book.tif", "jpg", "look book.jpg"},
        {"", "jpg", "jpg"},
    };
    // A given extension replaces the old one. With an empty name it is all that remains, so the
    // result is "jpg" and not the fallback.
    for (const auto& [name, extension, expected] : cases) {
        EXPECT_EQ(sanitizedFileName(name, extension, "Reference File"), expected) << name;
    }
}

TEST(LibraryPathsTests, SessionFolderNameIsTheCleanedLastComponentWithoutExtension) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Shoot 12.cosessiondb", "Shoot 12"}, {"/Volumes/Work/Shoot", "Shoot"},
        {"/Volumes/Work/Shoot/", "Shoot"},    {"Spring: Look #4", "Spring_ Look _4"},
        {"", "Unassigned Session"},           {"___", "Unassigned Session"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(sessionFolderName(name), expected) << name;
    }
}

TEST(LibraryPathsTests, RelativeStoragePathIsBelowTheRootElseTheLastComponent) {
    const std::filesystem::path root = "/data/Lumora";
    EXPECT_EQ(relativeStoragePath(root, "/data/Lumora/ReferenceFileLibrary/slot1/a.pdf"),
              "ReferenceFileLibrary/slot1/a.pdf");
    EXPECT_EQ(relativeStoragePath("/data/Lumora/", "/data/Lumora/x/../y/./b.pdf"), "y/b.pdf");
    // "/data/LumoraOther" begins with the same characters as the root but is not below it, so a
    // plain prefix comparison would be wrong. In the next case ".." has to be resolved before the
    // two are compared.
    EXPECT_EQ(relativeStoragePath(root, "/data/LumoraOther/c.pdf"), "c.pdf");
    EXPECT_EQ(relativeStoragePath(root, "/data/Lumora/../elsewhere/d.pdf"), "d.pdf");
}

}  // namespace
}  // namespace lumora
