/*
 * Checks which paths pathIsWithinApprovedRoots accepts, using a temporary tree of folders and
 * links and one table of path, roots and expected answer.
 */
#include <gtest/gtest.h>

#include "folders/ApprovedRoots.h"
#include "folders/FolderTree.h"

namespace lumora::testing {
namespace {

// The tree holds a near namesake of the root (Granted2), a link leading out of it, a link leading
// to it, and links that lead nowhere or to themselves.
TEST(ApprovedRootsTest, PathsMustResolveInsideARoot) {
    FolderTree tree;
    tree.folder("Granted/Day 1");
    tree.folder("Secret");
    tree.folder("Granted2");
    tree.link("Granted/escape", tree.path("Secret"));
    tree.link("Alias", tree.path("Granted"));
    // Links whose target cannot be reached: where they lead is unknown, so never inside.
    tree.link("Granted/dangling", tree.path("Secret/not there"));
    tree.link("Granted/loop", tree.path("Granted/loop"));
    tree.link("Dangling root", tree.path("Gone"));
    const std::vector<std::string> roots{tree.path("Granted")};
    struct Case {
        std::string path;
        std::vector<std::string> roots;
        bool allowed;
    };
    // Both sides are resolved, so Alias works as a path and as a root. A path that does not exist
    // yet is allowed if it would lie inside. A path with .. is refused even where it stays inside,
    // as Granted/Day 1/.. does, and so are relative paths and embedded null bytes. No roots, the
    // root / and a relative root admit nothing.
    for (const auto& row : std::vector<Case>{
             {tree.path("Granted"), roots, true},
             {tree.path("Granted/Day 1"), roots, true},
             {tree.path("Granted/not yet/there.CR3"), roots, true},
             {tree.path("Alias/Day 1"), roots, true},
             {tree.path("Granted/Day 1"), {tree.path("Alias")}, true},
             {tree.path("Granted2"), roots, false},
             {tree.path("Granted/escape"), roots, false},
             {tree.path("Granted/dangling"), roots, false},
             {tree.path("Granted/dangling/inside.CR3"), roots, false},
             {tree.path("Granted/loop"), roots, false},
             {tree.path("Dangling root/x"), {tree.path("Dangling root")}, false},
             {tree.path("Granted/../Secret"), roots, false},
             {tree.path("Granted/Day 1/.."), roots, false},
             {"Granted/Day 1", roots, false},
             {tree.path("Granted") + std::string(1, '\0') + "x", roots, false},
             {tree.path("Granted"), {}, false},
             {tree.path("Granted"), {"/"}, false},
             {tree.path("Granted"), {"relative"}, false},
         }) {
        EXPECT_EQ(pathIsWithinApprovedRoots(row.path, row.roots), row.allowed) << row.path;
    }
}

}  // namespace
}  // namespace lumora::testing
