/*
 * Checks how a set of guides becomes preset XML, is saved to disk and comes back. The fixture
 * twoGuides and its expected text twoGuidesXML anchor the first cases: guidePresetXML encodes the
 * guides, saveGuidePreset cleans the name and writes the file, and readGuidePresetFile lays the
 * file's content over a base reference. savedGuidePresetFiles then uses such files to fill in
 * references that carry no guides. The remaining cases cover the small text helpers: name
 * cleaning, edge and unit codes, number fields, tolerance matching and block splitting. Tests that
 * touch the disk each make their own temporary folder, so none depends on another.
 */
#include <gtest/gtest.h>

#include "captureone/adjust/GuidePreset.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using testing::readFile;
using testing::TemporaryDirectory;
using testing::writeFile;

// Mixes both spellings on purpose: the first edge is a word and the second is the code "4", which
// must come out as right. The second distance has seven decimals, so rounding to the six that the
// file holds shows up in the tests.
SavedGuidesReference twoGuides() {
    SavedGuidesReference reference;
    reference.visible = true;
    reference.followCrop = true;
    reference.color = 3;
    reference.guides = {{"top", "pixels", 120}, {"4", "percent", -12.3456789}};
    return reference;
}

// The words become codes here: top is 1, pixels is 1 and percent is 5, while the edge "4" passes
// through. -12.3456789 is rounded to -12.345679. Neither visible nor color has an entry, so a
// reader has to get them from elsewhere. No line break follows the closing tag, and the comparison
// is exact.
constexpr std::string_view twoGuidesXML =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<G version=\"1.0\">\n"
    "    <E K=\"uid\" V=\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"></E>\n"
    "    <E K=\"relativetocrop\" V=\"1\"></E>\n"
    "    <GDS>\n"
    "        <GD>\n"
    "            <E K=\"coordinate\" V=\"120.000000\"></E>\n"
    "            <E K=\"relativeto\" V=\"1\"></E>\n"
    "            <E K=\"unit\" V=\"1\"></E>\n"
    "        </GD>\n"
    "        <GD>\n"
    "            <E K=\"coordinate\" V=\"-12.345679\"></E>\n"
    "            <E K=\"relativeto\" V=\"4\"></E>\n"
    "            <E K=\"unit\" V=\"5\"></E>\n"
    "        </GD>\n"
    "    </GDS>\n"
    "</G>";

TEST(GuidePresetTest, WritesTheFileTextLineByLine) {
    EXPECT_EQ(guidePresetXML(twoGuides(), "6F9619FF-8B86-D011-B42D-00C04FC964FF"), twoGuidesXML);

    // A default reference has no guides and does not follow the crop. The place where the rows
    // would go is still written, which leaves one blank line inside GDS.
    SavedGuidesReference empty;
    EXPECT_EQ(guidePresetXML(empty, "U"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<G version=\"1.0\">\n"
              "    <E K=\"uid\" V=\"U\"></E>\n"
              "    <E K=\"relativetocrop\" V=\"0\"></E>\n"
              "    <GDS>\n"
              "\n"
              "    </GDS>\n"
              "</G>");
}

TEST(GuidePresetTest, RefusesToWriteFewerGuidesThanItHolds) {
    // One guide that cannot be encoded makes the whole result empty; the two good ones are not
    // written without it. First the edge is unknown, then the edge is valid but the unit code "6"
    // lies past the last known one, 5.
    SavedGuidesReference reference = twoGuides();
    reference.guides.push_back({"middle", "pixels", 1});
    EXPECT_EQ(guidePresetXML(reference, "U"), std::nullopt);
    reference.guides.back() = {"left", "6", 1};
    EXPECT_EQ(guidePresetXML(reference, "U"), std::nullopt);
}

TEST(GuidePresetTest, SavesReadsBackAndWritesTheSameBytesAgain) {
    TemporaryDirectory folder;
    // The test creates neither "Guides" nor "Set 1", so the save has to make the missing parent
    // folders itself.
    const auto destination = folder / "Guides" / "Set 1" / "Portrait grid.xml";
    const auto result = saveGuidePreset(twoGuides(), "  Portrait grid ", destination);
    // Has to stop the test on failure, because std::get on the next line throws when the variant
    // holds the error text instead.
    ASSERT_TRUE(std::holds_alternative<SavedGuidesReference>(result));
    const auto& saved = std::get<SavedGuidesReference>(result);
    EXPECT_EQ(saved.name, "Portrait grid");
    EXPECT_EQ(saved.filePath, destination.string());
    // The returned guides equal the ones passed in, with the code "4" and all seven decimals. Only
    // reading the file gives the normalized "right" and the rounded distance.
    EXPECT_EQ(saved.guides, twoGuides().guides);

    // Kept for two later checks. The uid is cut out of it by skipping the 8 characters of the
    // matched text and taking the 36 that follow, and the refused second save must leave the file
    // equal to it.
    const std::string written = readFile(destination);
    // Supplies visible and color, which the file does not store. followCrop stays false here, so
    // the true read below can only come from the file.
    SavedGuidesReference base;
    base.visible = true;
    base.color = 3;
    const auto read = readGuidePresetFile(destination, base);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->followCrop);
    EXPECT_TRUE(read->visible);
    EXPECT_EQ(read->color, 3);
    // The XML has no entry for a name and the base has none either, so this one is taken from the
    // file name without its extension.
    EXPECT_EQ(read->name, "Portrait grid");
    EXPECT_EQ(read->filePath, destination.string());
    ASSERT_EQ(read->guides.size(), 2u);
    EXPECT_EQ(read->guides[0], (SavedGuideDefinition{"top", "pixels", 120}));
    EXPECT_EQ(read->guides[1].edge, "right");
    EXPECT_DOUBLE_EQ(read->guides[1].distance, -12.345679);

    // What was read writes the very same file again, given the same uid.
    const std::string uid = written.substr(written.find("uid\" V=\"") + 8, 36);
    EXPECT_EQ(guidePresetXML(*read, uid), written);

    // A preset file is never written over.
    EXPECT_EQ(std::get<std::string>(saveGuidePreset(twoGuides(), "Portrait grid", destination)),
              "Lumora could not save the guide preset file");
    EXPECT_EQ(readFile(destination), written);
}

// Each failure comes back as its own message in the string alternative of the variant: an empty
// name, a folder that cannot be made and guides that cannot be encoded.
TEST(GuidePresetTest, SaveReportsEachFailure) {
    TemporaryDirectory folder;
    // Spaces and a line break clean down to an empty name, which is refused.
    EXPECT_EQ(std::get<std::string>(saveGuidePreset(twoGuides(), " \n ", folder / "a.xml")),
              "Enter a guide preset name");
    // A plain file stands where a folder is needed, so the parent of "a.xml" cannot be created.
    writeFile(folder / "blocker", "file");
    EXPECT_EQ(
        std::get<std::string>(saveGuidePreset(twoGuides(), "Grid", folder / "blocker" / "a.xml")),
        "Lumora could not access the saved guide folder");
    SavedGuidesReference bad = twoGuides();
    bad.guides[0].units = "furlongs";
    EXPECT_EQ(std::get<std::string>(saveGuidePreset(bad, "Grid", folder / "b.xml")),
              "Lumora could not encode the current guides");
    // Guides that fail to encode must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "b.xml"));
}

TEST(GuidePresetTest, CleansPresetNames) {
    struct Case {
        std::string_view name;
        std::string_view cleaned;
    };
    // Characters that are awkward in file names turn into one dash each, so "///" gives three. A
    // run of whitespace, line breaks included, shrinks to one space, and both ends are trimmed.
    // The last row comes out empty, the case that saveGuidePreset refuses.
    for (const auto& [name, cleaned] : std::vector<Case>{
             {"  Client:\nPortrait/Grid  ", "Client- Portrait-Grid"},
             {"///", "---"},
             {"a\\b?c%d*e|f\"g<h>i", "a-b-c-d-e-f-g-h-i"},
             {"wide \t  gap\r\nend", "wide gap end"},
             {"   ", ""},
         }) {
        EXPECT_EQ(cleanedGuidePresetName(name), cleaned) << name;
    }
}

TEST(GuidePresetTest, ReadsEntriesOneByOne) {
    TemporaryDirectory folder;
    const auto file = folder / "Mixed.xml";
    // Five blocks, of which only the first survives. It has two coordinates and the first one
    // wins, trimmed to 12.5; edge code 2 is bottom and unit code 3 is millimeters. The others are
    // dropped one by one: an edge given as a word, the unknown unit 6, a decimal comma, and no
    // coordinate at all. A bad block does not make the read fail, unlike a bad guide when writing.
    writeFile(file,
              "<G version=\"1.0\"><E K=\"relativetocrop\" V=\"yes\"></E><GDS>"
              "<GD><E K=\"coordinate\" V=\" 12.5 \"></E><E K=\"coordinate\" V=\"99\"></E>"
              "<E K=\"relativeto\" V=\"2\"></E><E K=\"unit\" V=\"3\"></E></GD>"
              "<GD><E K=\"coordinate\" V=\"1\"></E><E K=\"relativeto\" V=\"top\"></E>"
              "<E K=\"unit\" V=\"1\"></E></GD>"
              "<GD><E K=\"coordinate\" V=\"1\"></E><E K=\"relativeto\" V=\"1\"></E>"
              "<E K=\"unit\" V=\"6\"></E></GD>"
              "<GD><E K=\"coordinate\" V=\"12,5\"></E><E K=\"relativeto\" V=\"1\"></E>"
              "<E K=\"unit\" V=\"1\"></E></GD>"
              "<GD><E K=\"relativeto\" V=\"1\"></E><E K=\"unit\" V=\"1\"></E></GD>"
              "</GDS></G>");
    const auto read = readGuidePresetFile(file, std::nullopt);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->followCrop);
    EXPECT_EQ(read->guides, (std::vector<SavedGuideDefinition>{{"bottom", "millimeters", 12.5}}));

    struct Crop {
        std::string_view value;
        bool followCrop;
    };
    // The entry is found even without the surrounding G element. Case does not matter for the
    // word, and a number other than 1 does not count as true.
    for (const auto& [value, followCrop] : std::vector<Crop>{{"TRUE", true}, {"2", false}}) {
        writeFile(file, "<E K=\"relativetocrop\" V=\"" + std::string(value) + "\"></E>");
        EXPECT_EQ(readGuidePresetFile(file, std::nullopt)->followCrop, followCrop);
    }
    // With no crop entry in the file, the value of the base stays in force.
    SavedGuidesReference base;
    base.followCrop = true;
    writeFile(file, "<G></G>");
    EXPECT_TRUE(readGuidePresetFile(file, base)->followCrop);
    EXPECT_TRUE(readGuidePresetFile(file, base)->guides.empty());

    // The length is passed along with these 5 bytes, which are not valid UTF-8. Such a file gives
    // no result at all, even though a base was supplied; a missing file behaves the same way.
    writeFile(file, std::string("\xff\xfe<G>", 5));
    EXPECT_EQ(readGuidePresetFile(file, base), std::nullopt);
    EXPECT_EQ(readGuidePresetFile(folder / "missing.xml", base), std::nullopt);
}

TEST(GuidePresetTest, FillsInGuideRowsFromTheOwnFileElseFromCaptureOnesFolder) {
    TemporaryDirectory folder;
    // Roots the lookup in the temporary folder, so guidesFolder() resolves from there.
    const platform::CaptureOnePaths paths{folder.path()};
    const auto own = folder / "own" / "Own.xml";
    ASSERT_TRUE(
        std::holds_alternative<SavedGuidesReference>(saveGuidePreset(twoGuides(), "Own", own)));
    // Stored under the cleaned form of "Studio: Grid", the name that the fallback lookup further
    // down has to arrive at.
    ASSERT_TRUE(std::holds_alternative<SavedGuidesReference>(
        saveGuidePreset(twoGuides(), "Studio- Grid", paths.guidesFolder() / "Studio- Grid.xml")));

    SavedGuidesReference reference;
    reference.visible = true;
    reference.color = 5;
    reference.filePath = own.string();
    const auto fromOwn = savedGuidePresetFiles(reference, paths);
    // The rows come from the file, while color and visible stay those of the reference.
    EXPECT_EQ(fromOwn.guides.size(), 2u);
    EXPECT_EQ(fromOwn.color, 5);
    EXPECT_TRUE(fromOwn.visible);

    // Looked up by its cleaned name when its own file is gone.
    reference.filePath = (folder / "gone.xml").string();
    reference.name = "Studio: Grid";
    const auto fromFolder = savedGuidePresetFiles(reference, paths);
    EXPECT_EQ(fromFolder.guides.size(), 2u);
    // The name is replaced as well: the reference said "Studio: Grid", the file found says
    // "Studio- Grid".
    EXPECT_EQ(fromFolder.name, "Studio- Grid");

    // Rows already there win over any file.
    SavedGuidesReference withRows = reference;
    withRows.guides = {{"left", "inches", 1}};
    EXPECT_EQ(savedGuidePresetFiles(withRows, paths), withRows);
    reference.name = "Nowhere";
    // Neither the path nor the name leads to a file, so the reference comes back unchanged instead
    // of failing.
    EXPECT_EQ(savedGuidePresetFiles(reference, paths), reference);
}

// guideEdgeName and guideUnitName accept file codes only, so the word "left" gives nothing. The
// normalized functions and guideUnitCode take codes and also words in any case. The label
// functions work with the texts shown to the user, where percent may read "Percentage" and pixels
// "px".
TEST(GuidePresetTest, TranslatesEdgesAndUnits) {
    EXPECT_EQ(guideEdgeName(" 3 "), "left");
    EXPECT_EQ(guideEdgeName("left"), std::nullopt);
    EXPECT_EQ(guideUnitName("2"), "inches");
    EXPECT_EQ(guideUnitName("0"), std::nullopt);
    EXPECT_EQ(normalizedGuideEdge(" TOP"), "top");
    EXPECT_EQ(normalizedGuideUnit("3"), "millimeters");
    EXPECT_EQ(guideUnitCode("Centimeters"), "4");
    EXPECT_EQ(guideUnitCode("5"), "5");
    EXPECT_EQ(guideEdgeLabel("2"), "From Bottom");
    EXPECT_EQ(guideUnitLabel("3"), "mm");
    EXPECT_EQ(guideUnitLabel("feet"), std::nullopt);
    EXPECT_EQ(guideUnitFromLabel(" Percentage "), "percent");
    EXPECT_EQ(guideUnitFromLabel("px"), "pixels");
    EXPECT_EQ(guideUnitFromLabel("pt"), std::nullopt);
    EXPECT_EQ(guideEdgeFromLabel("From Bottom"), "bottom");
    // The edge word is searched for inside the label, and top wins when two edges are named.
    EXPECT_EQ(guideEdgeFromLabel("Top and bottom"), "top");
    EXPECT_EQ(guideEdgeFromLabel("Centre"), std::nullopt);
    EXPECT_TRUE(isTrueText(" Yes "));
    EXPECT_FALSE(isTrueText("on"));
}

TEST(GuidePresetTest, ReadsNumbersFromFieldTexts) {
    struct Case {
        std::optional<std::string> text;
        std::optional<double> number;
    };
    // A single decimal comma is read as a point, which the preset file reader does not allow. The
    // whole text has to be one number, so a trailing unit, a second comma or "nan" gives nothing,
    // as do empty and absent texts.
    for (const auto& [input, number] : std::vector<Case>{{" 12,5 ", 12.5},
                                                         {"-0.25", -0.25},
                                                         {"+3", 3},
                                                         {"", std::nullopt},
                                                         {std::nullopt, std::nullopt},
                                                         {"12 px", std::nullopt},
                                                         {"1,2,3", std::nullopt},
                                                         {"nan", std::nullopt}}) {
        EXPECT_EQ(numberFromFieldText(input), number) << input.value_or("(none)");
    }
}

TEST(GuidePresetTest, MatchesGuidesWithinTheTolerance) {
    SavedGuidesReference saved = twoGuides();
    saved.guides = {{"top", "pixels", 10.00}};
    SavedGuidesReference readBack = saved;
    // Edge and unit are compared after normalizing, so " 1 " equals top and "PIXELS" equals
    // pixels. Only the distance has slack: with a tolerance of 0.02, 10.02 still matches 10.00 and
    // 10.021 does not.
    readBack.guides = {{" 1 ", "PIXELS", 10.02}};
    EXPECT_TRUE(guidesMatch(readBack, saved, 0.02));
    readBack.guides[0].distance = 10.021;
    EXPECT_FALSE(guidesMatch(readBack, saved, 0.02));
    // Puts the distance back so that the color is the only difference; the color is restored below
    // for the same reason before the extra guide is added.
    readBack.guides[0].distance = 10;
    readBack.color = 4;
    EXPECT_FALSE(guidesMatch(readBack, saved, 0.02));
    readBack.color = saved.color;
    readBack.guides.push_back({"top", "pixels", 1});
    EXPECT_FALSE(guidesMatch(readBack, saved, 0.02));
}

TEST(GuidePresetTest, FindsGuideBlocksAcrossLines) {
    // Each block is returned without its tags and without trimming, line breaks kept. Tags are
    // matched by case, so the lowercase pair is ignored.
    EXPECT_EQ(guideBlocks("<GD>\na\n</GD> <GD>b</GD><gd>c</gd>"),
              (std::vector<std::string>{"\na\n", "b"}));
    EXPECT_TRUE(guideBlocks("none").empty());
}

}  // namespace
}  // namespace lumora
