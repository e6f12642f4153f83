/*
 * Tests how session data is read out of a Capture One catalogue: finding the database file,
 * running sqlite3 on it, and turning the reply into folders, images, ratings and colour tags. The
 * fixture tests build real catalogue files in a temporary directory and read them with the real
 * tool, while the tool tests at the end queue canned replies and inspect the command line. Paths
 * and names travel as hexadecimal text, so tests that fake a reply encode them with the same
 * helper. Catalogue rows and files on disk are set up separately, because several reads need both
 * to agree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/catalogue/CatalogueQuery.h"
#include "captureone/catalogue/SessionCatalogue.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "sim/catalogue/SimulatedCatalogue.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using Catalogue = sim::SimulatedCatalogue;
using Location = Catalogue::Location;
using Variant = Catalogue::Variant;

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads sit outside the unnamed
// namespace. Inside it they would not be found, and failures would print raw bytes.
void PrintTo(const SelectFilterImage& image, std::ostream* out) {
    *out << "{" << image.path << ", " << image.rating << ", " << image.colorTag << "}";
}

void PrintTo(const CompareFileMetadata& metadata, std::ostream* out) {
    *out << "{" << metadata.rating << ", " << metadata.colorTag << "}";
}

namespace {

// The text as SQLite's HEX() writes it.
std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        // The cast matters where char is signed: 0xFF would otherwise shift to a negative index.
        // As an example, "|" is 0x7C and becomes "7C".
        text += digits[static_cast<unsigned char>(byte) >> 4];
        text += digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return text;
}

// The session ID is the same for every descriptor, since these tests tell sessions apart by name
// and folder.
CaptureOneSessionDescriptor openSessionDescriptor(std::string name,
                                                  std::optional<std::string> folder) {
    CaptureOneSessionDescriptor descriptor;
    descriptor.sessionID = "1";
    descriptor.sessionName = std::move(name);
    descriptor.documentFolderPath = std::move(folder);
    return descriptor;
}

// The real sqlite3 tool on real catalogue files, run the way the bridge runs command-line tools.
class SessionCatalogueTest : public ::testing::Test {
protected:
    // Each test starts with a session called Shoot, and a test that needs another name calls
    // openSession again.
    SessionCatalogueTest() { openSession("Shoot"); }

    // Replaces the path, the location ids and the catalogue together, so later addImage calls go
    // to the new session. Files of the earlier session stay in the temporary directory. The path
    // is set first because createSession builds the catalogue there.
    void openSession(const std::string& name) {
        session = (temporary / name).string();
        catalogue.emplace(Catalogue::createSession(session, &layout).value());
    }

    // An image with one variant; the file exists on disk unless told otherwise.
    std::string addImage(std::int64_t location, const std::string& folder, const std::string& name,
                         std::optional<int> rating, std::optional<int> colorTag,
                         bool onDisk = true) {
        // The row is written even when the file is not, which is how tests get an image that the
        // catalogue knows but the disk lacks. The location id and the folder name must describe
        // the same folder, or the returned path will not match the one the reader builds.
        catalogue->addImageWithVariant(name, location, rating, colorTag);
        const auto path = session + "/" + folder + "/" + name;
        if (onDisk) {
            testing::writeFile(path, "raw");
        }
        return path;
    }

    // Builds a reader whose tool calls go through the fixture's process runner. The lambda
    // captures this, so the reader must not outlive the fixture.
    SessionCatalogue reader() {
        return SessionCatalogue([this](const std::filesystem::path& executable,
                                       const std::vector<std::string>& arguments,
                                       double timeout) -> std::optional<std::string> {
            auto outcome = processes.run(executable, arguments, {},
                                         platform::ProcessRunner::standardOutputLimit, timeout);
            // A run that gives no outcome and a run that fails both become "no reply", so partial
            // output of a failed query is never parsed.
            if (!outcome || !outcome->succeeded()) {
                return std::nullopt;
            }
            // Names with odd bytes still get through this check because the queries return them as
            // hexadecimal digits.
            return detail::strictUtf8(outcome->output);
        });
    }

    // Fits the default session only. After openSession with another name, the catalogue name no
    // longer matches, so those tests build their own descriptor.
    CaptureOneSessionDescriptor descriptor() const {
        return openSessionDescriptor("Shoot.cosessiondb", session);
    }

    // The order of the result rows is not part of what is tested, so lists of several images are
    // compared by path order.
    static std::vector<SelectFilterImage> sorted(std::vector<SelectFilterImage> images) {
        std::ranges::sort(images, {}, &SelectFilterImage::path);
        return images;
    }

    // Declared first and therefore destroyed last: the catalogue below is gone before its
    // directory is removed.
    testing::TemporaryDirectory temporary;
    platform::BoundedProcessRunner processes;
    // Folder of the current session, without a trailing slash; tests append "/Capture" and the
    // like directly.
    std::string session;
    // Location ids of the current session's folders, filled in by createSession and used when
    // adding images.
    Catalogue::SessionLayout layout;
    // Optional so that openSession can replace it and a test can drop it before overwriting the
    // database file.
    std::optional<Catalogue> catalogue;
};

// Old.cosessiondb sorts before Shoot.cosessiondb, so taking the first match by name would fail
// here. The trailing slash on the folder must not hide the folder's name either.
TEST_F(SessionCatalogueTest, DatabasePathPrefersTheCatalogueNamedAfterTheFolder) {
    Catalogue::create(session + "/Old.cosessiondb").value();
    EXPECT_EQ(sessionDatabasePath(session + "/"), session + "/Shoot.cosessiondb");
}

// The dot file and the text file do not count, so the folder has no catalogue until
// Other.COSESSIONDB appears. Its upper-case extension shows that letter case is ignored. A folder
// that does not exist gives no path instead of an error.
TEST_F(SessionCatalogueTest, DatabasePathFallsBackToAnyVisibleCatalogueOfTheFolder) {
    const auto folder = temporary / "Job";
    std::filesystem::create_directories(folder);
    testing::writeFile(folder / ".Hidden.cosessiondb", "");
    testing::writeFile(folder / "Notes.txt", "");
    EXPECT_EQ(sessionDatabasePath(folder.string()), std::nullopt);
    testing::writeFile(folder / "Other.COSESSIONDB", "");
    EXPECT_EQ(sessionDatabasePath(folder.string()), (folder / "Other.COSESSIONDB").string());
    EXPECT_EQ(sessionDatabasePath((temporary / "Missing").string()), std::nullopt);
}

// A document folder of only white space counts as absent, and the parent of the capture folder is
// used instead. Trailing slashes go before the parent is taken: "/S/Shoot/Capture/" gives
// "/S/Shoot", not "/S/Shoot/Capture". Dot segments are resolved, and when both inputs are blank
// there is no folder.
TEST(SessionCatalogueFolder, DocumentFolderElseCaptureParent) {
    const struct {
        std::optional<std::string> documentFolder;
        std::string capture;
        std::optional<std::string> folder;
    } cases[] = {
        {"/S/Shoot/", "/S/Other/Capture", "/S/Shoot"},
        {"/S/x/../Shoot", "", "/S/Shoot"},
        {" \n", "/S/Shoot/Capture/", "/S/Shoot"},
        {std::nullopt, "/S/Shoot/Capture", "/S/Shoot"},
        {"", " \t", std::nullopt},
        {std::nullopt, "", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(sessionFolderPath(testCase.documentFolder, testCase.capture), testCase.folder)
            << testCase.documentFolder.value_or("(none)") << " / " << testCase.capture;
    }
}

// Rating and tag are maximised separately: variants (2, 3) and (4, 1) of one image give (4, 3), a
// pair that neither variant has. Stems ignore case and extension, so A.CR3 and a.jpg share the key
// "a". The image flagged as trashed is left out. IMG_0012.CR3 is never written to disk and still
// counts, so this read does not ask whether files exist.
TEST_F(SessionCatalogueTest, MetadataByFilenameKeepsTheHighestRatingAndTagPerStem) {
    const auto image = catalogue->addImage("IMG_0012.CR3", layout.captureLocation);
    catalogue->addVariant(image, Variant::rated(2, 3));
    catalogue->addVariant(image, Variant::rated(4, 1));
    addImage(layout.captureLocation, "Capture", "A.CR3", 2, 1);
    addImage(layout.selectsLocation, "Selects", "a.jpg", 4, 0);
    catalogue->addVariant(catalogue->addImage("Bare.IIQ", layout.captureLocation),
                          Variant::withoutLayer());
    catalogue->addImageWithVariant("x|y.CR3", layout.captureLocation, 3, 1);
    catalogue->addVariant(catalogue->addImage("Gone.CR3", layout.captureLocation, 1),
                          Variant::rated(5, 5));
    ASSERT_EQ(catalogue->firstError(), std::nullopt);

    // A "|" in a file name is part of the name: the numbers stay in their own fields.
    EXPECT_THAT(
        reader().imageMetadataByFilename(" " + session + "\n"),
        ElementsAre(Pair("a", CompareFileMetadata{4, 1}), Pair("bare", CompareFileMetadata{0, 0}),
                    Pair("img_0012", CompareFileMetadata{4, 3}),
                    Pair("x|y", CompareFileMetadata{3, 1})));
    EXPECT_THAT(reader().imageMetadataByFilename(std::nullopt), IsEmpty());
    EXPECT_THAT(reader().imageMetadataByFilename("  "), IsEmpty());
}

// Each image from D to G fails for one reason: it lies in the trash folder, is flagged as trashed,
// has an extension that is not selectable, or is missing on disk. A missing colour tag reads as 0.
TEST_F(SessionCatalogueTest, SnapshotListsTheSessionsFoldersAndLiveImages) {
    const auto a = addImage(layout.captureLocation, "Capture", "A.CR3", 3, 2);
    const auto b = addImage(layout.captureLocation, "Capture", "B.IIQ", 1, std::nullopt);
    catalogue->addVariant(catalogue->addImage("B.IIQ", layout.captureLocation),
                          Variant::rated(1, std::nullopt));
    const auto c = addImage(layout.selectsLocation, "Selects", "C.jpg", 5, 0);
    addImage(layout.trashLocation, "Trash", "D.CR3", 1, 1);
    catalogue->addVariant(catalogue->addImage("E.CR3", layout.captureLocation, /*trashed=*/1),
                          Variant::rated(1, 1));
    // The file is really there, so only the trashed flag can keep E out of the snapshot.
    testing::writeFile(session + "/Capture/E.CR3", "raw");
    addImage(layout.captureLocation, "Capture", "F.xmp", 2, 2);
    addImage(layout.captureLocation, "Capture", "G.CR3", 2, 2, /*onDisk=*/false);
    ASSERT_EQ(catalogue->firstError(), std::nullopt);

    const auto snapshot = reader().localSessionFolderSnapshot(descriptor());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->folders,
              (CaptureOneDocumentFolders{"Shoot.cosessiondb", session, session + "/Capture",
                                         session + "/Selects", session + "/Output"}));
    // The two variants of B carry the same rating and tag, so B is listed once.
    EXPECT_EQ(sorted(snapshot->inventory.images),
              (std::vector<SelectFilterImage>{{a, 3, 2}, {b, 1, 0}, {c, 5, 0}}));
    // C lies in Selects, so it belongs to the session's images but not to the capture images.
    EXPECT_EQ(sorted(snapshot->inventory.captureImages),
              (std::vector<SelectFilterImage>{{a, 3, 2}, {b, 1, 0}}));
    EXPECT_THAT(
        snapshot->compareMetadataByStem(),
        ElementsAre(Pair("a", CompareFileMetadata{3, 2}), Pair("b", CompareFileMetadata{1, 0}),
                    Pair("c", CompareFileMetadata{5, 0})));
}

// Here the root collection has no capture collection to follow, so the capture folder comes from
// its destination location. The output folder is still reached through the process collection.
TEST_F(SessionCatalogueTest, SnapshotUsesTheRootsDestinationWithoutACaptureCollection) {
    const auto folder = temporary / "Plain";
    for (const char* child : {"Shots", "Selects", "Output"}) {
        std::filesystem::create_directories(folder / child);
    }
    auto plain = Catalogue::create(folder / "Plain.cosessiondb").value();
    // The stored slashes must be trimmed when the path is joined: "/Shots/" has to end up as
    // "Shots" under the session folder.
    const auto shots = plain.addLocation(Location::relative("/Shots/"));
    const auto selects = plain.addLocation(Location::relative("Selects"));
    // An absolute location that points at the session folder itself. Its image is inside the
    // session but not inside Shots, so the capture list stays empty.
    const auto outside = plain.addLocation(Location::absolute(folder.string() + "/"));
    Catalogue::Collection root;
    root.captureCollection = 0;
    root.captureDestinationLocation = shots;
    root.selectsDestinationLocation = selects;
    Catalogue::Collection output;
    output.folderLocation = plain.addLocation(Location::relative("Output"));
    root.processCollection = plain.addCollection(output);
    plain.addDocumentContent(plain.addCollection(root));
    plain.addDocumentContent(plain.addCollection(Catalogue::Collection()), 1);
    plain.addImageWithVariant("P.CR3", outside, 2, 0);
    testing::writeFile(folder / "P.CR3", "raw");
    ASSERT_EQ(plain.firstError(), std::nullopt);

    const auto snapshot =
        reader().localSessionFolderSnapshot(openSessionDescriptor("Plain", folder.string()));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->folders.capturePath, (folder / "Shots").string());
    EXPECT_EQ(snapshot->folders.outputPath, (folder / "Output").string());
    EXPECT_EQ(snapshot->inventory.images,
              (std::vector<SelectFilterImage>{{(folder / "P.CR3").string(), 2, 0}}));
    EXPECT_THAT(snapshot->inventory.captureImages, IsEmpty());
}

// A snapshot is either complete or absent. The session name must match the catalogue file, with or
// without its extension. An empty name, a name with a slash, another name, no folder and a
// relative folder are each refused, although the catalogue itself is readable.
TEST_F(SessionCatalogueTest, SnapshotIsAllOrNothing) {
    addImage(layout.captureLocation, "Capture", "A.CR3", 3, 2);
    EXPECT_TRUE(reader().localSessionFolderSnapshot(descriptor()));

    auto descriptorWith = [this](std::string name, std::optional<std::string> folder) {
        auto changed = descriptor();
        changed.sessionName = std::move(name);
        changed.documentFolderPath = std::move(folder);
        return changed;
    };
    EXPECT_TRUE(reader().localSessionFolderSnapshot(descriptorWith("Shoot", session)));
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptorWith("", session)));
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptorWith("a/Shoot", session)));
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptorWith("Other", session)));
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptorWith("Shoot", std::nullopt)));
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptorWith("Shoot", "tmp/Shoot")));

    // One image whose absolute location lacks its leading "/" voids the whole snapshot.
    const auto rootless = catalogue->addLocation(Location::absolute("Volumes/Card"));
    catalogue->addImageWithVariant("Z.CR3", rootless, 1, 1);
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptor()));
}

// Feeds the reader a made-up JSON reply, because the point is how numbers in the reply are
// converted. The image file and the three folders really exist, so a refusal comes from the number
// alone.
TEST_F(SessionCatalogueTest, SnapshotRefusesNumbersOutsideTheIntegerRange) {
    const auto image = addImage(layout.captureLocation, "Capture", "A.CR3", 3, 2);
    // Ignores the executable, arguments and timeout and hands back the fixed reply.
    const auto replying = [](std::string reply) {
        return SessionCatalogue([reply](const auto&, const auto&, double) { return reply; });
    };
    const auto snapshotReply = [&](const std::string& rating) {
        auto reply =
            nlohmann::json{{"capture", hex(session + "/Capture")},
                           {"selects", hex(session + "/Selects")},
                           {"output", hex(session + "/Output")},
                           {"images", {{{"path", hex(image)}, {"rating", 0}, {"colorTag", 2}}}}}
                .dump();
        // The number is put in as text, so spellings such as 1e300 reach the parser exactly as
        // written. The 10 characters replaced are "rating" with its two quotes, the colon and the
        // 0.
        return reply.replace(reply.find("\"rating\":0"), 10, "\"rating\":" + rating);
    };
    // First shows that the rewritten reply is accepted with a plain number; otherwise the refusals
    // below would prove nothing.
    const auto kept = replying(snapshotReply("3")).localSessionFolderSnapshot(descriptor());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->inventory.images, (std::vector<SelectFilterImage>{{image, 3, 2}}));
    // An unsigned number above the signed maximum once wrapped to -1.
    for (const char* rating : {"18446744073709551615", "3000000000", "1e300", "2.5"}) {
        EXPECT_FALSE(replying(snapshotReply(rating)).localSessionFolderSnapshot(descriptor()))
            << rating;
    }
}

// The catalogue still names the output folder, but a snapshot must not hand out a folder that is
// gone.
TEST_F(SessionCatalogueTest, SnapshotNeedsEveryFolderOnDisk) {
    std::filesystem::remove_all(session + "/Output");
    EXPECT_FALSE(reader().localSessionFolderSnapshot(descriptor()));
}

// The descriptor's name already carries the extension in upper case, so the reader must not append
// a second one or insist on lower case.
TEST_F(SessionCatalogueTest, SnapshotReadsACatalogueNamedWithItsExtension) {
    openSession("Upper");
    std::filesystem::rename(session + "/Upper.cosessiondb", session + "/Upper.COSESSIONDB");
    EXPECT_TRUE(
        reader().localSessionFolderSnapshot(openSessionDescriptor("Upper.COSESSIONDB", session)));
}

// Unlike the snapshot, this read is given the capture folder by the caller, and uses it to pick
// the capture images out of the list. C.tif in Output is selectable too, and its missing rating
// reads as 0. The blank after the session path is trimmed.
TEST_F(SessionCatalogueTest, InventoryKeepsExistingSelectableImagesInsideTheSession) {
    const auto a = addImage(layout.captureLocation, "Capture", "a|b.CR3", 3, 1);
    const auto c = addImage(layout.outputLocation, "Output", "C.tif", std::nullopt, 4);
    addImage(layout.trashLocation, "Trash", "D.CR3", 1, 1);
    addImage(layout.captureLocation, "Capture", "E.mov", 1, 1);
    addImage(layout.captureLocation, "Capture", "F.CR3", 1, 1, /*onDisk=*/false);
    const auto elsewhere =
        catalogue->addLocation(Location::absolute(temporary.path().string(), "Card"));
    catalogue->addImageWithVariant("G.CR3", elsewhere, 1, 1);
    // G exists on disk and has a selectable extension, so lying outside the session folder is the
    // one thing that excludes it.
    testing::writeFile(temporary / "Card/G.CR3", "raw");
    ASSERT_EQ(catalogue->firstError(), std::nullopt);

    const auto inventory =
        reader().sessionSelectInventory(session + " ", std::string(session + "/Capture"));
    ASSERT_TRUE(inventory);
    EXPECT_EQ(sorted(inventory->images), (std::vector<SelectFilterImage>{{a, 3, 1}, {c, 0, 4}}));
    EXPECT_EQ(inventory->captureImages, (std::vector<SelectFilterImage>{{a, 3, 1}}));
    EXPECT_EQ(inventory->capturePath, session + "/Capture");

    // No usable folder gives no inventory at all, which callers can tell apart from an inventory
    // without images.
    EXPECT_FALSE(reader().sessionSelectInventory(std::nullopt, std::nullopt));
    EXPECT_FALSE(reader().sessionSelectInventory(" ", std::nullopt));
}

// One line of output must be a hexadecimal path followed by exactly two whole numbers. A sign is
// allowed, but a blank before a number, a missing field or a fourth field rejects the row. The
// path is normalised before it is judged, so "./x.CR3" is accepted as x.CR3, and "Shoot/../Shoot2"
// does not count as inside Shoot.
TEST_F(SessionCatalogueTest, CatalogueRowsParseTheHexadecimalPathAndTwoNumbers) {
    testing::writeFile(session + "/Capture/a|b.CR3", "raw");
    testing::writeFile(session + "/Capture/x.CR3", "raw");
    testing::writeFile(session + "/Trash/t.CR3", "raw");
    testing::writeFile(session + "/Capture/x.xmp", "raw");
    const auto capture = session + "/Capture/";
    const auto row = [](const std::string& path, std::string_view numbers) {
        return hex(path) + "|" + std::string(numbers);
    };
    const struct {
        std::string line;
        std::optional<SelectFilterImage> image;
    } cases[] = {
        {row(capture + "a|b.CR3", "3|1"), SelectFilterImage{capture + "a|b.CR3", 3, 1}},
        {row(capture + "./x.CR3", "+2|-1"), SelectFilterImage{capture + "x.CR3", 2, -1}},
        {row(capture + "x.CR3", "3"), std::nullopt},
        {row(capture + "x.CR3", "three|1"), std::nullopt},
        {row(capture + "x.CR3", "3| 1"), std::nullopt},
        {row(capture + "x.CR3", "3|1|1"), std::nullopt},
        {capture + "x.CR3|3|1", std::nullopt},
        {hex(capture + "x.CR3").substr(1) + "|3|1", std::nullopt},
        {"|3|1", std::nullopt},
        {row(session + "/Trash/t.CR3", "1|1"), std::nullopt},
        {row(capture + "x.xmp", "1|1"), std::nullopt},
        {row(capture + "y.CR3", "1|1"), std::nullopt},
        {row(session + "/../Shoot2/x.CR3", "1|1"), std::nullopt},
    };
    // Shared by all the rows, so the answer for y.CR3 from this loop is still in force for the
    // check after it.
    std::map<std::string, bool> existsCache;
    for (const auto& testCase : cases) {
        EXPECT_EQ(catalogueImageRow(testCase.line, session, session + "/Trash", existsCache),
                  testCase.image)
            << testCase.line;
    }
    // Asked once, remembered: a file that appears later still counts as missing in this call.
    testing::writeFile(capture + "y.CR3", "raw");
    EXPECT_FALSE(
        catalogueImageRow(row(capture + "y.CR3", "1|1"), session, session + "/Trash", existsCache));
}

// With "at least 4" or tag 1, Five matches by rating and Red by tag, while Two (2, 3) matches
// neither. When both conditions must hold, Five lacks the tag and Red the rating, so the result is
// empty.
TEST_F(SessionCatalogueTest, SelectFilterPathsComeFromTheCatalogue) {
    const auto five = addImage(layout.captureLocation, "Capture", "Five.CR3", 5, 0);
    const auto red = addImage(layout.captureLocation, "Capture", "Red.CR3", 0, 1);
    addImage(layout.captureLocation, "Capture", "Two.CR3", 2, 3);
    addImage(layout.trashLocation, "Trash", "TrashFive.CR3", 5, 1);
    addImage(layout.captureLocation, "Capture", "Gone.CR3", 5, 1, /*onDisk=*/false);
    // A second catalogue image with the same path, which must not put that path into the result
    // twice.
    catalogue->addVariant(catalogue->addImage("Five.CR3", layout.captureLocation),
                          Variant::rated(5, std::nullopt));
    ASSERT_EQ(catalogue->firstError(), std::nullopt);

    const std::map<int, RatingFilterComparison> atLeast = {{4, RatingFilterComparison::atLeast}};
    EXPECT_THAT(reader()
                    .catalogueSelectFilterPaths(SelectFilterMode::any, {4}, {1}, atLeast, session)
                    .value(),
                UnorderedElementsAre(five, red));
    EXPECT_THAT(reader()
                    .catalogueSelectFilterPaths(SelectFilterMode::all, {4}, {1}, atLeast, session)
                    .value(),
                IsEmpty());
    // Nothing selected is a valid request with an empty answer, not a failure.
    EXPECT_THAT(reader()
                    .catalogueSelectFilterPaths(SelectFilterMode::any, {}, {}, atLeast, session)
                    .value(),
                IsEmpty());
}

// Covers the three reads whose SQL contains the folder. The metadata read is not among them
// because its query takes no folder.
TEST_F(SessionCatalogueTest, AQuoteInTheSessionFolderReadsThatSessionAndNothingElse) {
    // Without the doubling the apostrophe would end the literal and the rest would become SQL.
    openSession("O'Brien') || ('\\ \"x\"");
    const auto a = addImage(layout.captureLocation, "Capture", "A.CR3", 4, 2);
    ASSERT_EQ(catalogue->firstError(), std::nullopt);

    const auto snapshot = reader().localSessionFolderSnapshot(
        openSessionDescriptor("O'Brien') || ('\\ \"x\"", session));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->folders.capturePath, session + "/Capture");
    EXPECT_EQ(snapshot->inventory.images, (std::vector<SelectFilterImage>{{a, 4, 2}}));

    const auto inventory = reader().sessionSelectInventory(session, std::nullopt);
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->images, (std::vector<SelectFilterImage>{{a, 4, 2}}));
    EXPECT_THAT(
        reader().catalogueSelectFilterPaths(SelectFilterMode::any, {4}, {}, {}, session).value(),
        ElementsAre(a));
}

// Line breaks and "|" are what separates rows and fields in the tool's output, and 0xFF is not
// valid UTF-8. Any of them would damage a reply that carried names as plain text. The folder
// "Shoot|3|1" even looks like a path followed by a rating and a tag.
TEST_F(SessionCatalogueTest, EveryReadKeepsFolderAndFileNamesWithBreaksAndOtherBytes) {
    const std::string names[] = {"Shoot\nTwo",     "Shoot\rTwo",       "Shoot\r\nTwo",
                                 "Shoot\u2028Two", "Shoot\xff\xfeTwo", "Shoot|3|1"};
    for (const auto& name : names) {
        openSession(name);
        // As plain text this name would break over two lines and bring its own number fields.
        const auto a = addImage(layout.captureLocation, "Capture", "A\n|1|1\xff.CR3", 4, 2);
        const auto b = addImage(layout.selectsLocation, "Selects", "B\u2029.jpg", 5, 0);
        ASSERT_EQ(catalogue->firstError(), std::nullopt);
        const std::vector<SelectFilterImage> images = {{a, 4, 2}, {b, 5, 0}};

        const auto snapshot =
            reader().localSessionFolderSnapshot(openSessionDescriptor(name, session));
        ASSERT_TRUE(snapshot) << name;
        EXPECT_EQ(snapshot->folders.capturePath, session + "/Capture") << name;
        EXPECT_EQ(sorted(snapshot->inventory.images), images) << name;

        const auto inventory = reader().sessionSelectInventory(session, std::nullopt);
        ASSERT_TRUE(inventory) << name;
        EXPECT_EQ(sorted(inventory->images), images) << name;

        EXPECT_THAT(reader()
                        .catalogueSelectFilterPaths(SelectFilterMode::any, {4, 5}, {}, {}, session)
                        .value(),
                    UnorderedElementsAre(a, b))
            << name;
        // The two images have different stems, so a name cut at its line break or "|" must not
        // make an entry vanish or appear.
        EXPECT_EQ(reader().imageMetadataByFilename(session).size(), 2u) << name;
    }
}

// Takes one session through four unreadable states in turn. The order matters, since the database
// file is replaced or removed from step to step and not restored.
TEST_F(SessionCatalogueTest, UnreadableCataloguesGiveNoData) {
    addImage(layout.captureLocation, "Capture", "A.CR3", 4, 2);
    const auto database = session + "/Shoot.cosessiondb";
    // The metadata read reports failure as an empty map, while the other three return no value, so
    // callers of those can tell a failed read from an empty result.
    const auto expectNothing = [&](const char* state) {
        const auto catalogueReader = reader();
        EXPECT_THAT(catalogueReader.imageMetadataByFilename(session), IsEmpty()) << state;
        EXPECT_FALSE(catalogueReader.localSessionFolderSnapshot(descriptor())) << state;
        EXPECT_FALSE(catalogueReader.sessionSelectInventory(session, std::nullopt)) << state;
        EXPECT_FALSE(
            catalogueReader.catalogueSelectFilterPaths(SelectFilterMode::any, {4}, {}, {}, session))
            << state;
    };
    {
        // The lock lasts until the end of this block.
        auto lock = Catalogue::holdExclusiveLock(database).value();
        expectNothing("locked");
    }
    // The same catalogue reads normally once the lock is released, so the lock was the cause and
    // nothing was damaged.
    EXPECT_TRUE(reader().localSessionFolderSnapshot(descriptor()));

    // The fixture gives up its own catalogue object before the file beneath it is overwritten.
    catalogue.reset();
    testing::writeFile(database, std::string(4096, 'x'));
    expectNothing("corrupt");

    // A database of some other application: none of the tables the queries read.
    std::filesystem::remove(database);
    // Runs the tool directly instead of through the reader, since this call has to create and
    // write the file that was just removed.
    ASSERT_TRUE(processes
                    .run("/usr/bin/sqlite3", {database, "CREATE TABLE Other (x INTEGER);"}, {},
                         platform::ProcessRunner::standardOutputLimit, 5)
                    ->succeeded());
    expectNothing("other tables");

    std::filesystem::remove(database);
    expectNothing("missing");
}

// These paths come as plain lines, not as hexadecimal rows. Blank lines are skipped, white space
// and the carriage return around a path are trimmed, and "/./" is resolved. The files are never
// created.
TEST_F(SessionCatalogueTest, ScriptedPathsStayInsideTheSessionAndOutOfItsTrash) {
    const auto reply = session + "/Capture/A.CR3\n\n  " + session + "/Capture/./B.iiq \r\n" +
                       session + "/Trash/C.CR3\n" + session + "/Capture/D.xmp\n" + session +
                       "2/E.CR3\n/Elsewhere/F.CR3\n";
    EXPECT_EQ(scriptedSelectFilterPaths(reply, session),
              (std::vector<std::string>{session + "/Capture/A.CR3", session + "/Capture/B.iiq"}));
    // Without a session folder only the extension counts; existence is never asked.
    EXPECT_EQ(scriptedSelectFilterPaths(reply, std::nullopt),
              (std::vector<std::string>{session + "/Capture/A.CR3", session + "/Capture/B.iiq",
                                        session + "/Trash/C.CR3", session + "2/E.CR3",
                                        "/Elsewhere/F.CR3"}));
}

// Three replies are queued and used up in call order: a success, a non-zero exit and output that
// is not valid UTF-8. Only the first gives text; the other two give no value.
TEST(SessionCatalogueTool, RunsTheToolReadOnlyWithTheSqlAsOneArgument) {
    testing::SimulatedBridge bridge;
    const auto service = bridge.makeService();
    using platform::FakeProcessRunner;
    bridge.processRunner.enqueue(FakeProcessRunner::exited(0, "1|2\n"));
    bridge.processRunner.enqueue(FakeProcessRunner::exited(1, "", "Error: database is locked\n"));
    bridge.processRunner.enqueue(FakeProcessRunner::exited(0, "\xff\n"));

    const auto& reader = service->sessions().sessionCatalogue();
    EXPECT_EQ(reader.runSessionDatabaseQuery("/S/Shoot/Shoot.cosessiondb", "SELECT 1;", 1.5),
              "1|2\n");
    EXPECT_EQ(reader.runSessionDatabaseQuery("/S/Shoot/Shoot.cosessiondb", "SELECT 1;", 0.05),
              std::nullopt);
    EXPECT_EQ(reader.runSessionDatabaseQuery("/S/Shoot/Shoot.cosessiondb", "SELECT 1;", 1.5),
              std::nullopt);

    const auto calls = bridge.processRunner.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The database path and the SQL are separate arguments, so no shell quoting is involved, and
    // nothing is sent on standard input.
    EXPECT_EQ(calls[0], (FakeProcessRunner::Call{
                            .executable = "/usr/bin/sqlite3",
                            .arguments = {"-readonly", "-noheader", "-batch",
                                          "/S/Shoot/Shoot.cosessiondb", "SELECT 1;"},
                            .input = "",
                            .outputLimit = platform::ProcessRunner::standardOutputLimit,
                            .timeout = 1.5,
                        }));
    // The second call asked for 0.05 seconds and got 0.2, so very short timeouts are raised, while
    // 1.5 above passes unchanged.
    EXPECT_EQ(calls[1].timeout, 0.2);
}

// This parser is more lenient than the one for image rows: a bad or missing number becomes 0
// instead of rejecting the line. A line is skipped when its name is not hexadecimal or is blank
// once decoded.
TEST(SessionCatalogueTool, MetadataLinesWithMissingOrOddFieldsCountAsZero) {
    testing::TemporaryDirectory folder;
    // An empty file is enough, because the reader only has to find a catalogue here before it
    // calls the simulated runner.
    testing::writeFile(folder / "Shoot.cosessiondb", "");
    testing::SimulatedBridge bridge;
    const auto service = bridge.makeService();
    // B.cr3 gives (2, 0), since "x" is no number, and b.jpg gives (1, 4); they share the stem "b"
    // and merge to (2, 4). OnlyName has no numbers and gets zeros, and its carriage return must
    // not become part of the name.
    bridge.processRunner.enqueue(platform::FakeProcessRunner::exited(
        0, hex("OnlyName.CR3") + "\r\n" + hex("B.cr3") + "|+2|x\n" + hex("  ") + "|5|5\n" +
               hex("b.jpg") + "|1|4\nnot hex|3|3\n\n"));
    EXPECT_THAT(
        service->sessions().sessionCatalogue().imageMetadataByFilename(folder.path().string()),
        ElementsAre(Pair("b", CompareFileMetadata{2, 4}), Pair("onlyname", CompareFileMetadata{})));
}

TEST(SessionCatalogueTool, TheToolPathIsASetting) {
    testing::SimulatedBridge bridge;
    // Built by hand instead of with makeService, so that the tool path can be set; the other parts
    // are the bridge's own.
    CaptureOneService service(CaptureOneServiceContext{
        .runner = bridge.runner,
        .workspace = bridge.workspace,
        .processRunner = bridge.processRunner,
        .automationPermission = bridge.automationPermission,
        .serialQueueFactory = &platform::inlineSerialQueueFactory(),
        .sqliteToolPath = "/opt/sqlite/bin/sqlite3",
    });
    bridge.processRunner.enqueue(platform::FakeProcessRunner::exited(0));
    service.sessions().sessionCatalogue().runSessionDatabaseQuery("/S/x.cosessiondb", "SELECT 1;",
                                                                  1.5);
    EXPECT_EQ(bridge.processRunner.calls().at(0).executable, "/opt/sqlite/bin/sqlite3");
}

// Looks at the command line itself: the database path keeps its single apostrophe, and only the
// SQL text carries the doubled one.
TEST_F(SessionCatalogueTest, AQuotedFolderReachesTheToolAsALiteralOnly) {
    openSession("O'Brien");
    testing::SimulatedBridge bridge;
    const auto service = bridge.makeService();
    bridge.processRunner.enqueue(platform::FakeProcessRunner::exited(0));
    // A successful run with no output counts as an inventory without images, not as a failure.
    EXPECT_TRUE(
        service->sessions().sessionCatalogue().sessionSelectInventory(session, std::nullopt));
    const auto arguments = bridge.processRunner.calls().at(0).arguments;
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[3], session + "/O'Brien.cosessiondb");
    EXPECT_EQ(arguments[4], catalogue::sessionInventoryQuery(session));
    EXPECT_NE(arguments[4].find(catalogue::sqlTextLiteral(session)), std::string::npos);
}

}  // namespace
}  // namespace lumora
