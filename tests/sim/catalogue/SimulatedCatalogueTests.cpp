/*
 * Checks the SQLite catalogues that stand in for a session's own, reading them with the sqlite3
 * tool in a separate process. The first tests write rows through the catalogue builder directly.
 * The later ones open sessions in the simulated application, change images inside withState, and
 * query the file after the call returns, since that is when the change has been written. Locks are
 * held by scoped objects, so the braces around them decide which queries and changes meet a locked
 * file.
 */
#include <gtest/gtest.h>

#include "captureone/catalogue/SessionCatalogue.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/capture/SimulatedCaptureState.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

using Variant = SimulatedCatalogue::Variant;

// What the sqlite3 tool prints for the query, as the bridge would read it.
std::string toolOutput(const std::filesystem::path& file, const std::string& sql) {
    platform::BoundedProcessRunner runner;
    // Opens the file read-only so that a query cannot change what it checks, and prints bare rows:
    // columns parted by bars, NULL as nothing.
    auto outcome = runner.run("/usr/bin/sqlite3", {"-readonly", "-noheader", "-batch", file, sql},
                              {}, platform::ProcessRunner::standardOutputLimit, 5);
    // A locked or missing file gives this fixed text, which a test can tell from an empty result.
    if (!outcome || !outcome->succeeded()) {
        return "(failed)";
    }
    return outcome->output;
}

// The left joins keep variants that have no layer. Such a row prints its name and trash flag, then
// two empty columns, as in "B.IIQ|0||".
constexpr const char* ratingsQuery =
    "SELECT i.ZIMAGEFILENAME, IFNULL(i.ZISTRASHED, 0), vm.ZBASIC_RATING, vm.ZCOLOR_TAG_INDEX "
    "FROM ZVARIANT v LEFT JOIN ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK "
    "LEFT JOIN ZVARIANTMETADATA vm ON vl.ZMETADATA = vm.Z_PK "
    "JOIN ZIMAGE i ON v.ZIMAGE = i.Z_PK ORDER BY v.Z_PK;";

TEST(SimulatedCatalogue, TheToolReadsWhatTheBuilderWrote) {
    testing::TemporaryDirectory folder;
    SimulatedCatalogue::SessionLayout layout;
    auto catalogue = SimulatedCatalogue::createSession(folder / "Shoot", &layout).value();
    EXPECT_EQ(catalogue.file(), folder / "Shoot" / "Shoot.cosessiondb");
    for (const char* child : {"Capture", "Selects", "Output", "Trash"}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder / "Shoot" / child)) << child;
    }

    const auto imageA = catalogue.addImage("A.CR3", layout.captureLocation);
    const auto a = catalogue.addVariant(imageA, Variant::rated(3, 1));
    catalogue.addVariant(catalogue.addImage("B.IIQ", layout.captureLocation),
                         Variant::withoutLayer());
    EXPECT_EQ(toolOutput(catalogue.file(), ratingsQuery), "A.CR3|0|3|1\nB.IIQ|0||\n");

    catalogue.setVariantRating(a, 5);
    // Clears the tag to NULL, not to 0, so the last column prints empty below.
    catalogue.setVariantColorTag(a, std::nullopt);
    catalogue.setImageTrashed(imageA, true);
    EXPECT_EQ(toolOutput(catalogue.file(), ratingsQuery), "A.CR3|1|5|\nB.IIQ|0||\n");
    // The calls above return nothing that is checked, so this looks for an error from the whole
    // run of them.
    EXPECT_EQ(catalogue.firstError(), std::nullopt);

    // The root key is compared inside the query, which prints 1 when equal, so the expected text
    // does not depend on the key's number.
    EXPECT_EQ(toolOutput(catalogue.file(), "SELECT ZDOCUMENTTYPE, ZROOTCOLLECTION = " +
                                               std::to_string(layout.rootCollection) +
                                               " FROM ZDOCUMENTCONTENT;"),
              "0|1\n");
}

TEST(SimulatedCatalogue, CatalogueFilesAreNamedAfterTheDocument) {
    EXPECT_EQ(SimulatedCatalogue::catalogueFile("/S/Shoot", "Shoot"), "/S/Shoot/Shoot.cosessiondb");
    // A name that already ends in the extension, in whatever case, is used as it stands.
    EXPECT_EQ(SimulatedCatalogue::catalogueFile("/S/Shoot", "Day 2.COSESSIONDB"),
              "/S/Shoot/Day 2.COSESSIONDB");
}

TEST(SimulatedCatalogue, AnExclusiveLockKeepsTheToolOut) {
    testing::TemporaryDirectory folder;
    auto catalogue = SimulatedCatalogue::createSession(folder / "Shoot").value();
    {
        // The lock lasts to the end of this block. The same query fails inside it and succeeds
        // after it.
        auto lock = SimulatedCatalogue::holdExclusiveLock(catalogue.file()).value();
        EXPECT_EQ(toolOutput(catalogue.file(), "SELECT COUNT(*) FROM ZIMAGE;"), "(failed)");
    }
    EXPECT_EQ(toolOutput(catalogue.file(), "SELECT COUNT(*) FROM ZIMAGE;"), "0\n");
}

TEST(SimulatedCatalogue, SimulatedSessionsHaveACatalogueTheBridgeFinds) {
    testing::TemporaryDirectory folder;
    platform::TestClock clock;
    SimulatedCaptureOne captureOne(clock);

    // A catalogue a test filled beforehand is kept.
    SimulatedCatalogue::SessionLayout layout;
    // The builder object lives only for this statement, so it is gone before the session is opened
    // on the same folder.
    SimulatedCatalogue::createSession(folder / "Filled", &layout)
        .value()
        .addImageWithVariant("A.CR3", layout.captureLocation, 4, 2);
    const auto filled = captureOne.openSession(folder / "Filled", "Filled");
    const auto fresh = captureOne.openSession(folder / "Fresh", "Fresh");

    const auto catalogueOf = [&](const std::string& identifier) {
        return captureOne.withState(
            [&](SimulatedCaptureOneState& state) { return state.document(identifier)->catalogue; });
    };
    EXPECT_EQ(catalogueOf(filled), folder / "Filled" / "Filled.cosessiondb");
    EXPECT_EQ(toolOutput(catalogueOf(filled), "SELECT ZIMAGEFILENAME FROM ZIMAGE;"), "A.CR3\n");
    // Asks the bridge's own lookup, which starts from the folder alone, and expects the file the
    // simulation made.
    EXPECT_EQ(sessionDatabasePath((folder / "Fresh").string()),
              (folder / "Fresh" / "Fresh.cosessiondb").string());
    EXPECT_EQ(catalogueOf(fresh), folder / "Fresh" / "Fresh.cosessiondb");
    EXPECT_EQ(toolOutput(catalogueOf(fresh), "SELECT COUNT(*) FROM ZPATHLOCATION;"), "4\n");
}

TEST(SimulatedCatalogue, ASessionsCatalogueFollowsItsImages) {
    testing::TemporaryDirectory folder;
    platform::TestClock clock;
    SimulatedCaptureOne captureOne(clock);
    const auto identifier = captureOne.openSession(folder / "Shoot", "Shoot");
    const auto catalogue = folder / "Shoot" / "Shoot.cosessiondb";
    // Inner joins, so only variants with both layer and metadata are listed. Ordering by the
    // variant's key gives the order in which they were written.
    const auto images =
        "SELECT pl.ZRELATIVEPATH, i.ZIMAGEFILENAME, vm.ZBASIC_RATING, "
        "vm.ZCOLOR_TAG_INDEX FROM ZVARIANT v "
        "JOIN ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK "
        "JOIN ZVARIANTMETADATA vm ON vl.ZMETADATA = vm.Z_PK "
        "JOIN ZIMAGE i ON v.ZIMAGE = i.Z_PK "
        "JOIN ZPATHLOCATION pl ON i.ZIMAGELOCATION = pl.Z_PK ORDER BY v.Z_PK;";

    captureOne.withState([&](SimulatedCaptureOneState& state) {
        auto& document = *state.document(identifier);
        auto& image = addSimulatedImage(document.captureState, identifier, document.captures,
                                        "Shoot_0001.CR3");
        image.variants.front().rating = 3;
        addSimulatedImage(document.captureState, identifier, document.selects, "Pick.jpg")
            .variants.front()
            .colorTag = 4;
    });
    // An image added without a rating or tag is written with 0, not NULL, so no column is empty
    // here.
    EXPECT_EQ(toolOutput(catalogue, images), "Capture|Shoot_0001.CR3|3|0\nSelects|Pick.jpg|0|4\n");

    captureOne.withState([&](SimulatedCaptureOneState& state) {
        state.document(identifier)->captureState.images.front().variants.front().rating = 5;
    });
    EXPECT_EQ(toolOutput(catalogue, images), "Capture|Shoot_0001.CR3|5|0\nSelects|Pick.jpg|0|4\n");

    // A capture adds its own rows; the rows already there are not written again.
    const auto imageRows = "SELECT Z_PK, ZIMAGEFILENAME FROM ZIMAGE ORDER BY Z_PK;";
    const auto before = toolOutput(catalogue, imageRows);
    const auto shot = captureOne.captureOnCamera(identifier);
    ASSERT_TRUE(shot);
    // Two images hold keys 1 and 2, so the capture gets 3. Finding the earlier text unchanged in
    // front shows that the old rows kept their keys.
    EXPECT_EQ(toolOutput(catalogue, imageRows), before + "3|Capture_0001.CR3\n");

    // A rename, a removal and a second variant; while another program holds the file locked,
    // the change waits for the next write.
    {
        // Must be taken before the change below, which would otherwise be written as soon as
        // withState returned.
        auto locked = SimulatedCatalogue::holdExclusiveLock(catalogue).value();
        captureOne.withState([&](SimulatedCaptureOneState& state) {
            auto& captures = state.document(identifier)->captureState.images;
            captures.front().file = captures.front().file.parent_path() / "Renamed_0001.CR3";
            // The list holds images from all the session's folders. Index 1 is Pick.jpg; once it
            // is gone, back() is the new capture, which then gets the second variant.
            captures.erase(captures.begin() + 1);
            captures.back().variants.push_back({.identifier = "second", .rating = 2});
        });
    }
    // The lock is already released here, yet the old rows remain: letting go of the file does not
    // itself start a write.
    EXPECT_EQ(toolOutput(catalogue, images),
              "Capture|Shoot_0001.CR3|5|0\nSelects|Pick.jpg|0|4\nCapture|Capture_0001.CR3|0|0\n")
        << "nothing written while the file was locked";
    // An empty change is enough: leaving withState compares nothing the test supplies, but writes
    // what was held back. The rename, the removal and the second variant then appear together.
    captureOne.withState([](SimulatedCaptureOneState&) {});
    EXPECT_EQ(toolOutput(catalogue, images),
              "Capture|Renamed_0001.CR3|5|0\nCapture|Capture_0001.CR3|0|0\n"
              "Capture|Capture_0001.CR3|2|0\n");
}

}  // namespace
}  // namespace lumora::sim
