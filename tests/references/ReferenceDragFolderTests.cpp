/*
 * Checks the folder that holds copies of library files while they are dragged out. One test
 * follows a copy on disk, from its making under the runtime folder to the folder's removal with
 * the object that owns it. The other gives the naming function difficult original names and needs
 * no files. The environment variable must be redirected before the drag folder is used, or copies
 * would land in the real runtime folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "references/ReferenceDragFolder.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using testing::readFile;
using testing::writeFile;

// Points $XDG_RUNTIME_DIR at a test folder for as long as it lives.
class RuntimeFolder {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not stay valid after it.
    explicit RuntimeFolder(const std::filesystem::path& folder) {
        if (const char* former = std::getenv("XDG_RUNTIME_DIR")) {
            former_ = former;
        }
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (former_) {
            ::setenv("XDG_RUNTIME_DIR", former_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

private:
    // Empty when the variable was not set at all, in which case the destructor unsets it; a
    // variable set to an empty string is put back as such.
    std::optional<std::string> former_;
};

TEST(ReferenceDragFolderTests, CopiesLiveInOneRuntimeFolderThatGoesAtQuit) {
    testing::TemporaryDirectory runtime;
    testing::TemporaryDirectory library;
    RuntimeFolder pointed(runtime.path());
    const auto stored = library / "STORED_brief.pdf";
    writeFile(stored, "v1");
    const ReferenceFileAsset asset{.id = *Uuid::parse("00000000-0000-4000-8000-000000000001"),
                                   .originalFilename = "brief.pdf"};

    std::filesystem::path folder;
    {
        // The inner scope ends this object's life while the runtime folder still exists, so the
        // final check sees its own clean-up and not that of the temporary directory.
        ReferenceDragFolder drags;
        const auto first = drags.prepareReferenceDragFile(asset, stored);
        ASSERT_TRUE(first);
        folder = *drags.folder();
        EXPECT_EQ(folder.parent_path(), runtime.path());
        // Each entry has a subfolder named by its identity, so equal file names cannot collide,
        // and the copy bears the original name instead of the stored "STORED_brief.pdf".
        EXPECT_EQ(*first, folder / asset.id.string() / "brief.pdf");
        EXPECT_EQ(readFile(*first), "v1");

        // A second drag of the entry replaces its copy; a missing stored file gives none.
        writeFile(stored, "v2");
        EXPECT_EQ(readFile(*drags.prepareReferenceDragFile(asset, stored)), "v2");
        EXPECT_FALSE(drags.prepareReferenceDragFile(asset, library / "gone.pdf"));
        EXPECT_EQ(drags.folder(), folder);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(ReferenceDragFolderTests, DraggedNameIsOnePlainFileName) {
    const std::filesystem::path stored = "/library/ReferenceFileLibrary/slot1/ABC_brief.pdf";
    // The last real part of the name is kept: "../../etc/passwd" gives "passwd" and "notes/" gives
    // "notes". When no usable part remains, as with "..", "/" or an empty name, the stored file's
    // own name is used.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"brief.pdf", "brief.pdf"}, {"../../etc/passwd", "passwd"}, {"notes/", "notes"},
        {"..", "ABC_brief.pdf"},    {"", "ABC_brief.pdf"},          {"/", "ABC_brief.pdf"},
    };
    for (const auto& [original, expected] : cases) {
        EXPECT_EQ(ReferenceDragFolder::draggedFileName({.originalFilename = original}, stored),
                  expected)
            << original;
    }
}

}  // namespace
}  // namespace lumora
