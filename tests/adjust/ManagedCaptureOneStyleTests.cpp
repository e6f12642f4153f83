/*
 * Checks how a saved style gets its managed names and how its file is copied into the managed
 * folder. The naming test runs a table of inputs through ManagedCaptureOneStyleContext::forSet.
 * The store tests each work in a temporary directory of their own and pass the record from found()
 * to storeSavedStyle, which must copy the file without touching the source or an earlier copy.
 * found() only names the source file; a test that needs it to exist has to write it first.
 */
#include <gtest/gtest.h>

#include "adjust/ManagedCaptureOneStyleContext.h"
#include "adjust/ManagedCaptureOneStyleStore.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

const Uuid entryID = *Uuid::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");

TEST(ManagedCaptureOneStyleContext, NamesTheCopyAfterSessionSetAndEntry) {
    struct Case {
        std::optional<std::string> sessionName;
        std::string labelStyle;
        std::string setName;
        int slot;
        std::string sessionFolder;
        std::string managedName;
        std::string nativeName;
    };
    const std::string id = entryID.string();
    // A missing or blank session name and "No Session" all become "Untitled Session", and a blank
    // label becomes "SET". An empty set name drops out together with its dash. In the last case "
    // Client: A.cosessiondb " loses its outer spaces and extension and its colon turns into a
    // dash, giving "Client - A"; "cam" with slot 12 gives "CAM 12". The managed name ends in the
    // entry's identifier, the native name begins with the session instead.
    const Case cases[] = {
        {"Spring Shoot", "look", " Beauty ", 3, "Spring Shoot", "LOOK 3 - Beauty - " + id,
         "Spring Shoot - LOOK 3 - Beauty"},
        {"No Session", "SET", "", 1, "Untitled Session", "SET 1 - " + id,
         "Untitled Session - SET 1"},
        {"   ", "SHOT", "", 2, "Untitled Session", "SHOT 2 - " + id, "Untitled Session - SHOT 2"},
        {std::nullopt, "  ", "A/B", 4, "Untitled Session", "SET 4 - A - B - " + id,
         "Untitled Session - SET 4 - A - B"},
        {" Client: A.cosessiondb ", "cam", "Wide", 12, "Client - A", "CAM 12 - Wide - " + id,
         "Client - A - CAM 12 - Wide"},
    };
    for (const auto& given : cases) {
        const auto context = ManagedCaptureOneStyleContext::forSet(
            given.slot, given.sessionName, given.labelStyle, given.setName, entryID);
        EXPECT_EQ(context, (ManagedCaptureOneStyleContext{given.slot, given.sessionFolder,
                                                          given.managedName, given.nativeName}))
            << given.sessionName.value_or("<none>") << " / " << given.setName;
    }
}

class ManagedCaptureOneStyleStoreTest : public ::testing::Test {
protected:
    // Declared first because the paths and the store below are initialised from it.
    testing::TemporaryDirectory folder;
    fs::path styles = folder / "Capture One Assets" / "Styles";
    ManagedCaptureOneStyleStore store{styles};
    fs::path saved = folder / "Capture One" / "Styles" / "Portrait.costyle";

    // The variant identifier and the image path carry stray white space, so that the stored record
    // shows whether they were trimmed.
    SavedStyleReference found() const {
        SavedStyleReference record;
        record.variantID = " V1 ";
        record.imagePath = "/Shots/A_001.IIQ\n";
        record.imageName = "A_001.IIQ";
        record.styleName = "Portrait";
        record.styleFilePath = saved.string();
        return record;
    }
};

TEST_F(ManagedCaptureOneStyleStoreTest, CopiesTheSavedFileUnderTheManagedName) {
    writeFile(saved, "style one");
    const auto stored = store.storeSavedStyle(found(), "Shoot", "SET 1 - X");
    ASSERT_TRUE(stored) << stored.error();
    // The given name has no extension; the copy gets .costyle.
    const auto copy = styles / "Shoot" / "SET 1 - X.costyle";
    EXPECT_EQ(readFile(copy), "style one");
    EXPECT_EQ(readFile(saved), "style one");
    EXPECT_EQ(stored->variantID, "V1");
    EXPECT_EQ(stored->imagePath, "/Shots/A_001.IIQ");
    EXPECT_EQ(stored->imageName, "A_001.IIQ");
    EXPECT_EQ(stored->styleName, "Portrait");
    EXPECT_EQ(stored->styleFilePath, copy.string());
    // The record now points to the copy and keeps the place it came from in a field of its own.
    EXPECT_EQ(stored->sourceStyleFilePath, saved.string());
    EXPECT_EQ(stored->displayNameOverride, "Portrait");
    EXPECT_EQ(stored->displayName(), "Portrait");

    // Without a style name the copy's name stands in; the display name still comes from the
    // record Capture One's file gave.
    auto unnamed = found();
    unnamed.styleName.clear();
    // Needs a name of its own, because "SET 1 - X" is taken by the first copy.
    const auto second = store.storeSavedStyle(unnamed, "Shoot", "SET 1 - Y");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->styleName, "SET 1 - Y");
    EXPECT_EQ(second->displayNameOverride, "A_001.IIQ");
}

TEST_F(ManagedCaptureOneStyleStoreTest, RefusesWhatItCannotStore) {
    auto pathless = found();
    pathless.styleFilePath.clear();
    EXPECT_EQ(store.storeSavedStyle(pathless, "Shoot", "SET 1 - X").error(),
              "Lumora couldn't determine which Capture One style was saved");

    // The source is gone.
    EXPECT_EQ(store.storeSavedStyle(found(), "Shoot", "SET 1 - X").error(),
              "Lumora couldn't store the style in Lumora/Shoot");

    // An earlier copy under the same name is never replaced.
    writeFile(saved, "new style");
    // Source and target both exist now, so the refusal can only come from the name being taken.
    writeFile(styles / "Shoot" / "SET 1 - X.costyle", "earlier copy");
    EXPECT_EQ(store.storeSavedStyle(found(), "Shoot", "SET 1 - X").error(),
              "Lumora couldn't store the style in Lumora/Shoot");
    EXPECT_EQ(readFile(styles / "Shoot" / "SET 1 - X.costyle"), "earlier copy");
}

TEST_F(ManagedCaptureOneStyleStoreTest, AFileAlreadyInPlaceIsTakenAsItIs) {
    // The source file of the fixture is never written here: the record points straight at the
    // managed copy.
    const auto copy = styles / "Shoot" / "SET 1 - X.costyle";
    writeFile(copy, "kept");
    auto record = found();
    // The extra "." spells the same file differently. It must be recognised as the target itself,
    // not refused as a name already taken, and the stored path comes back in its plain form.
    record.styleFilePath = (styles / "Shoot" / "." / "SET 1 - X.costyle").string();
    const auto stored = store.storeSavedStyle(record, "Shoot", "SET 1 - X");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->styleFilePath, copy.string());
    EXPECT_EQ(readFile(copy), "kept");
}

}  // namespace
}  // namespace lumora
