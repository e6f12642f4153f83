/*
 * Checks both directions of the album exchange: the scripts that ask for albums and their images,
 * and the parsers that turn the replies into descriptors, image imports or a failure message.
 * Scripts are compared with golden texts or searched for decisive passages. Replies are put
 * together from the same field, row and section markers that the parsers split on. The last tests
 * cover colour tag names and the time-out derived from an album's size.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneTestBundle.h"
#include "captureone/GoldenScript.h"
#include "captureone/capture/CaptureOneAlbumScripts.h"

namespace lumora {
namespace {

using testing::captureOneBundle;
// The markers nest: sections hold rows, and rows hold fields. In an image reply the first section
// is the status, the second the images and the third, if present, the ratings and colour tags.
const std::string field = "<<LUM_FIELD>>";
const std::string row = "<<LUM_ROW>>";
const std::string section = "<<LUM_SECTION>>";

std::string fields(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const auto& part : parts) {
        joined += (joined.empty() ? "" : field) + part;
    }
    return joined;
}

TEST(CaptureOneAlbumScriptsTests, AlbumsOfEveryDocument) {
    const Script script = scripts::albumDescriptorsScript(captureOneBundle, std::nullopt);
    EXPECT_EQ(script.templateName, "albumDescriptors");
    EXPECT_FALSE(script.textArgument("documentID"));
    testing::expectGoldenScript("albumDescriptors", script.text);
}

TEST(CaptureOneAlbumScriptsTests, AlbumsOfOneDocumentLookItUpByEscapedTrimmedID) {
    const Script script =
        scripts::albumDescriptorsScript(captureOneBundle, std::string(" DOC \"7\" "));
    // The argument keeps the trimmed id as it is; the backslashes before the quotes appear in the
    // script text alone.
    EXPECT_EQ(script.textArgument("documentID"), "DOC \"7\"");
    // Looking up an id that no document has raises an error in AppleScript. The handler turns that
    // into an empty list, so the script carries on with no documents.
    EXPECT_NE(script.text.find("        set targetDocuments to {}\n"
                               "        try\n"
                               "            set targetDocuments to {first document whose id is "
                               "\"DOC \\\"7\\\"\"}\n"
                               "        on error\n"
                               "            set targetDocuments to {}\n"
                               "        end try\n"),
              std::string::npos);
    // A named document must not widen to all open documents when it is not found.
    EXPECT_EQ(script.text.find("set targetDocuments to documents"), std::string::npos);
    // An id of spaces is empty after trimming and so counts as no id.
    EXPECT_EQ(scripts::albumDescriptorsScript(captureOneBundle, std::string("  ")).text,
              scripts::albumDescriptorsScript(captureOneBundle, std::nullopt).text);
}

TEST(CaptureOneAlbumScriptsTests, AlbumImages) {
    CaptureOneAlbumDescriptor album;
    // The two ids bring in a backslash and a quote, the characters that need escaping in an
    // AppleScript string. Unlike the document id of the album list, the album id keeps its leading
    // space.
    album.documentID = "DOC\\1";
    album.albumID = " ALB\"2";
    const Script script = scripts::albumImagesScript(captureOneBundle, album);
    EXPECT_EQ(script.templateName, "albumImages");
    EXPECT_EQ(script.textArgument("documentID"), "DOC\\1");
    EXPECT_EQ(script.textArgument("albumID"), " ALB\"2");
    testing::expectGoldenScript("albumImages", script.text);
}

TEST(CaptureOneAlbumScriptsTests, AlbumRows) {
    // Numbers and flags are trimmed before they are read, and " TRUE " shows that case does not
    // matter.
    auto album = parseAlbumRow(fields(
        {" A1 ", "Picks", "Group/Picks", "D1", "Shoot", " 12 ", " TRUE ", "false", "album"}));
    ASSERT_TRUE(album);
    EXPECT_EQ(*album, (CaptureOneAlbumDescriptor{.albumID = "A1",
                                                 .albumName = "Picks",
                                                 .albumPath = "Group/Picks",
                                                 .documentID = "D1",
                                                 .documentName = "Shoot",
                                                 .variantCount = 12,
                                                 .isCurrentDocument = true,
                                                 .isCurrentCollection = false,
                                                 .albumKind = "album"}));

    // Seven fields are the minimum. The missing eighth reads as false and the missing ninth as no
    // kind, while a count that is not a number becomes 0 instead of rejecting the row.
    auto seven = parseAlbumRow(fields({"A", "N", "P", "D", "S", "lots", "false"}));
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->variantCount, 0);
    EXPECT_FALSE(seven->isCurrentCollection);
    EXPECT_FALSE(seven->albumKind);

    // A ninth field that is present but empty gives an empty kind, which differs from the absent
    // kind above.
    EXPECT_EQ(parseAlbumRow(fields({"A", "N", "P", "D", "S", "+3", "x", "true", ""}))->albumKind,
              "");
    // This count is above 2147483647, the largest 32-bit integer, and reads as 0 instead of
    // wrapping round.
    EXPECT_EQ(parseAlbumRow(fields({"A", "N", "P", "D", "S", "99999999999", "x"}))->variantCount,
              0);
    EXPECT_FALSE(parseAlbumRow(fields({"A", "N", "P", "D", "S", "3"})));
}

TEST(CaptureOneAlbumScriptsTests, ImageRows) {
    // Keyed by image id. The row below carries " I1 ", so the id has to be trimmed before the
    // lookup finds the rating 4 and the tag.
    const AlbumImageMetadata metadata = {{"I1", {4, std::string("Red")}}};
    auto image = parseAlbumImageRow(
        fields({" I1 ", " /S/Capture/../Capture/a.CR3 ", "A.CR3 ", "6000", "4000"}), metadata);
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, (MoodboardLiveImageImport{.fileURL = "/S/Capture/a.CR3",
                                                .filename = "A.CR3",
                                                .starRating = 4,
                                                .colorTagName = "Red",
                                                .pixelWidth = 6000,
                                                .pixelHeight = 4000}));

    // Optional parts fall back one by one: a blank name is taken from the path, sizes that are not
    // numbers stay unset, and an id without metadata leaves the rating unset.
    auto bare = parseAlbumImageRow(fields({"I2", "/S/b.jpg", " ", "wide", ""}), metadata);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->filename, "b.jpg");
    EXPECT_FALSE(bare->starRating);
    EXPECT_FALSE(bare->pixelWidth);
    EXPECT_FALSE(bare->pixelHeight);

    // A row is dropped when its path is blank or when it has fewer than five fields.
    EXPECT_FALSE(parseAlbumImageRow(fields({"I3", " ", "c", "1", "1"}), metadata));
    EXPECT_FALSE(parseAlbumImageRow(fields({"I3", "/c", "c", "1"}), metadata));
}

TEST(CaptureOneAlbumScriptsTests, ImageReplies) {
    struct Case {
        std::optional<std::string> reply;
        std::string failure;
    };
    // No reply and a blank one share a message, and known ERROR codes have their own. A status
    // other than "OK", or an "OK" without an image section, is unexpected. In the last case the
    // form is right but both rows are unusable, one without a path and one with a single field.
    const Case failures[] = {
        {std::nullopt, "Capture One did not return album images"},
        {" \n", "Capture One did not return album images"},
        {"ERROR:NO_DOCUMENT", "Capture One has no open document"},
        {"ERROR:NO_ALBUM", "Capture One could not find that contact sheet album"},
        {"ERROR:EMPTY_ALBUM", "The selected Capture One album has no images"},
        {"ERROR:NO_FILES", "Capture One could not render contact sheet previews"},
        {"OK", "Capture One returned an unexpected album response"},
        {"DONE" + section + fields({"I", "/p", "n", "1", "1"}),
         "Capture One returned an unexpected album response"},
        {"OK" + section + fields({"I", "", "n", "1", "1"}) + row + "short",
         "Capture One album has no readable image files"},
    };
    for (const auto& testCase : failures) {
        const auto result = albumImagesFromReply(testCase.reply);
        EXPECT_TRUE(result.images.empty());
        EXPECT_EQ(result.failure, testCase.failure) << testCase.reply.value_or("(none)");
    }
}

TEST(CaptureOneAlbumScriptsTests, CloneVariantsTakeTheFirstVariantsMetadata) {
    // Variants cloned from one image repeat its id in the metadata section. I1 comes with 2 and 5
    // and then with 5 and 1; the first pair wins, giving two stars and tag 5, "Blue". For I2, "x"
    // is no rating and 0 is no tag, so both stay unset.
    const std::string reply = "OK" + section + fields({"I1", "/p/a.CR3", "a.CR3", "10", "20"}) +
                              row + fields({"I2", "/p/b.CR3", "b.CR3", "10", "20"}) + section +
                              fields({"I1", "2", "5"}) + row + fields({"I1", "5", "1"}) + row +
                              fields({"I2", "x", "0"}) + row + fields({"", "3", "3"}) + row + "I3";
    const auto result = albumImagesFromReply(reply);
    EXPECT_FALSE(result.failure);
    ASSERT_EQ(result.images.size(), 2u);
    EXPECT_EQ(result.images[0].starRating, 2);
    EXPECT_EQ(result.images[0].colorTagName, "Blue");
    EXPECT_FALSE(result.images[1].starRating);
    EXPECT_FALSE(result.images[1].colorTagName);
}

TEST(CaptureOneAlbumScriptsTests, ColorTagNames) {
    EXPECT_EQ(albumColorTagName(1), "Red");
    EXPECT_EQ(albumColorTagName(7), "Purple");
    EXPECT_FALSE(albumColorTagName(0));
    EXPECT_FALSE(albumColorTagName(8));
}

TEST(CaptureOneAlbumScriptsTests, ImageTimeoutGrowsWithTheAlbum) {
    // The time-out is 6 seconds up to 200 images, then grows by 0.01 per image and stops at 30.
    // For 1000 images that is 6 + 800 × 0.01 = 14, and 2600 is the first count to reach the limit.
    // A negative count gets the minimum.
    const std::pair<int, double> cases[] = {
        {0, 6},        {100, 6},   {200, 6},   {201, 6.01}, {1000, 14},
        {2599, 29.99}, {2600, 30}, {2601, 30}, {5000, 30},  {-5, 6},
    };
    for (const auto& [count, timeout] : cases) {
        EXPECT_NEAR(albumImagesTimeout(count), timeout, 1e-9) << count;
    }
}

}  // namespace
}  // namespace lumora
