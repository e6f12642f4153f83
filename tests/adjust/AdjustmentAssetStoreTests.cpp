/*
 * Checks how names for stored adjustment assets are cleaned and how asset files are copied into
 * Lumora's own folder tree. The naming functions are run over tables of input and expected output.
 * The file tests share a fixture with a temporary home folder, where they write real files, call
 * the store and read the results back. They hold the store to two rules: a source file stays where
 * it is, and a different file already at the destination is not overwritten.
 */
#include <gtest/gtest.h>

#include "adjust/AdjustmentAssetStore.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

TEST(AdjustmentAssetStore, SanitizedFileNames) {
    // An unsafe character becomes a spaced dash and blanks around it merge, so a colon followed by
    // a space gives one " - ". A tab counts as a blank, but a line break counts as unsafe. Dots
    // are dropped at the end and kept inside: "Shoot?.final." gives "Shoot - .final". A name with
    // nothing left becomes "Untitled".
    const std::pair<std::string, std::string> cases[] = {
        {"Client: Spring/Summer", "Client - Spring - Summer"},
        {"  a   b  ", "a b"},
        {"...", "Untitled"},
        {"Shoot?.final.", "Shoot - .final"},
        {"", "Untitled"},
        {"a\nb", "a - b"},
        {"a\\b|c<d>e\"f*g%h", "a - b - c - d - e - f - g - h"},
        {"tab\there", "tab here"},
        // A non-character and an unassigned code point count as unsafe.
        {"x\xEF\xBF\xBFy", "x - y"},
        {"x\xF3\xB0\x80\x80y", "x\xF3\xB0\x80\x80y"},  // private use is fine
        {"x\xF0\xAF\xBF\xBEy", "x - y"},
        {"Été", "Été"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(sanitizedFileName(given), expected) << given;
    }
}

TEST(AdjustmentAssetStore, SessionFolderNames) {
    // What follows the last dot is cut like a file extension, even in "Spring Shoot 1.5". The rest
    // is trimmed and cleaned as above, so " Client: A.cosessiondb " gives "Client - A". A missing
    // name and a blank one share the same fallback.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "Untitled Session"},        {"  ", "Untitled Session"},
        {"Spring Shoot", "Spring Shoot"},          {"Spring Shoot 1.5", "Spring Shoot 1"},
        {" Client: A.cosessiondb ", "Client - A"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(sessionFolderName(given), expected) << given.value_or("<none>");
    }
}

class AdjustmentAssetStoreFiles : public ::testing::Test {
protected:
    // The order of these members matters: home is built from folder, and store from home.
    // GoogleTest builds a new fixture for each test, so no files carry over between them.
    testing::TemporaryDirectory folder;
    fs::path home = folder / "home";
    AdjustmentAssetStore store{home / "Lumora", platform::CaptureOnePaths{home}};

    // Only builds the path; a test that needs the file there writes it itself.
    fs::path legacy(const std::string& kind, const std::string& owner) const {
        return home / "Library" / "Application Support" / "Capture One" / kind / owner;
    }
};

TEST_F(AdjustmentAssetStoreFiles, StoresTheOverlayImageOrSaysWhyNot) {
    const auto root = store.assetsRoot();
    EXPECT_EQ(root, home / "Lumora" / "Capture One Assets");
    EXPECT_EQ(store.guidePresetURL("Shoot", "ID"), root / "Guides" / "Shoot" / "ID.xml");

    SavedOverlayReference read;
    read.visible = true;
    read.opacity = 40;
    read.scale = 80;
    read.horizontalPosition = 3;
    read.verticalPosition = -2;
    // A name that must not survive: the stored reference is expected to take its name from the ID
    // passed in.
    read.name = "ignored";

    // Blanks and a line break count as no image at all, which has a message of its own.
    read.imagePath = " \n ";
    EXPECT_EQ(store.storeOverlayImage(read, "Shoot", "ID"),
              std::unexpected(std::string("Load an overlay image in Capture One before saving.")));

    // No extension stores as png; the values come along, both paths name the copy.
    writeFile(folder / "Images" / "frame", "frame bytes");
    // The folder "sub" is never created, so the store must resolve the ".." in the path text
    // before opening the file, and drop the trailing blank.
    read.imagePath = (folder / "Images" / "sub" / ".." / "frame").string() + " ";
    const auto stored = store.storeOverlayImage(read, "Shoot", " ID ");
    // The blanks around the ID stay in the file name, while the reference's name is expected
    // trimmed, as "ID".
    const auto destination = root / "Overlays" / "Shoot" / " ID .png";
    ASSERT_TRUE(stored.has_value()) << stored.error();
    EXPECT_EQ(readFile(destination), "frame bytes");
    auto expected = read;
    expected.imagePath = destination.string();
    expected.filePath = destination.string();
    expected.name = "ID";
    EXPECT_EQ(*stored, expected);

    // The image already is the destination: nothing to copy.
    read.imagePath = destination.string();
    // A file is already at the destination, yet this must succeed because it is the source itself.
    EXPECT_TRUE(store.storeOverlayImage(read, "Shoot", " ID ").has_value());

    // A different file at the destination is never replaced.
    writeFile(folder / "Images" / "other.jpg", "other");
    writeFile(root / "Overlays" / "Shoot" / "X.jpg", "earlier");
    read.imagePath = (folder / "Images" / "other.jpg").string();
    EXPECT_EQ(store.storeOverlayImage(read, "Shoot", "X"),
              std::unexpected(std::string("Lumora couldn't store the overlay in Lumora/Shoot")));
    // Besides the error, the earlier bytes must still be there, which shows that nothing was
    // written before the refusal.
    EXPECT_EQ(readFile(root / "Overlays" / "Shoot" / "X.jpg"), "earlier");
}

TEST_F(AdjustmentAssetStoreFiles, RelocatesLegacyFilesByCopying) {
    const auto overlays = store.assetsRoot() / "Overlays";
    const auto lumoraLegacy = legacy("Overlays", "Lumora");
    // Written where the path names it: this file system tells letter case apart.
    const auto oddCase = home / "Library" / "Application Support" / "capture one" / "overlays" /
                         "LUMORA" / "Shoot A" / "x.png";
    writeFile(oddCase, "x");
    const auto missing = legacy("Overlays", "Velmar") / "gone.png";
    const auto stylesLegacy = legacy("Styles", "Velmar Studio") / "Look.costyle";
    writeFile(stylesLegacy, "look");

    struct Case {
        const char* what;
        std::string path;
        CaptureOneAdjustTool kind;
        std::string expected;
    };
    // Folder matching ignores letter case and depends on the kind: the same style file is
    // relocated as a style but returned unchanged as a guide. A path that is not relocated still
    // comes back tidied, with ".." resolved and blanks or a closing slash removed.
    const Case cases[] = {
        {"letter case differs from the legacy folder", oddCase.string(),
         CaptureOneAdjustTool::overlays, (overlays / "Shoot A" / "x.png").string()},
        {"the legacy folder itself", lumoraLegacy.string() + "/", CaptureOneAdjustTool::overlays,
         lumoraLegacy.string()},
        {"missing file and destination", missing.string(), CaptureOneAdjustTool::overlays,
         missing.string()},
        {"empty", "", CaptureOneAdjustTool::guides, ""},
        {"blanks", "  \n", CaptureOneAdjustTool::guides, ""},
        {"outside the legacy folders", "/Users/x/Pictures/../Overlays/a.png",
         CaptureOneAdjustTool::overlays, "/Users/x/Overlays/a.png"},
        {"styles' own legacy folder", stylesLegacy.string(), CaptureOneAdjustTool::styles,
         (store.assetsRoot() / "Styles" / "Look.costyle").string()},
        {"another kind's legacy folder", stylesLegacy.string(), CaptureOneAdjustTool::guides,
         stylesLegacy.string()},
    };
    for (const auto& c : cases) {
        // The label names the failing row, since several rows expect similar paths.
        EXPECT_EQ(store.relocatedAssetPath(c.path, c.kind), c.expected) << c.what;
    }
    // Copied, never moved.
    EXPECT_EQ(readFile(oddCase), "x");
    // The copy keeps the subfolder it had below the legacy folder, here "Shoot A".
    EXPECT_EQ(readFile(overlays / "Shoot A" / "x.png"), "x");
    EXPECT_EQ(readFile(stylesLegacy), "look");
}

TEST_F(AdjustmentAssetStoreFiles, TwoLegacyFilesAtOnePlaceStayTwoImages) {
    // The three legacy folders map onto one tree: the same place below two of them must not
    // make two different images one.
    const auto first = legacy("Overlays", "Lumora") / "S" / "a.png";
    const auto second = legacy("Overlays", "Velmar") / "S" / "a.png";
    const auto third = legacy("Overlays", "Velmar Studio") / "S" / "a.png";
    writeFile(first, "first");
    writeFile(second, "second");
    // The same bytes as the first file, under a third legacy folder, to tell reuse by content from
    // reuse by name.
    writeFile(third, "first");
    const auto kind = CaptureOneAdjustTool::overlays;
    const auto place = store.assetsRoot() / "Overlays" / "S";

    // The order of these two calls decides the names: the first file finds the place free and
    // keeps "a.png", and the second meets different bytes there and moves on to "a 2.png".
    const auto firstKept = store.relocatedAssetPath(first.string(), kind);
    const auto secondKept = store.relocatedAssetPath(second.string(), kind);
    EXPECT_EQ(firstKept, (place / "a.png").string());
    EXPECT_EQ(secondKept, (place / "a 2.png").string());
    EXPECT_EQ(readFile(firstKept), "first");
    EXPECT_EQ(readFile(secondKept), "second");

    // Same bytes reuse a copy; asking again gives the same answers and copies nothing more.
    EXPECT_EQ(store.relocatedAssetPath(third.string(), kind), firstKept);
    EXPECT_EQ(store.relocatedAssetPath(second.string(), kind), secondKept);
    EXPECT_EQ(store.relocatedAssetPath(first.string(), kind), firstKept);
    // Five calls have been made by now, but only two different contents, so a third copy would
    // mean that an existing one was not recognised.
    EXPECT_FALSE(fs::exists(place / "a 3.png"));
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
}

}  // namespace
}  // namespace lumora
