/*
 * Tests the comparison of a capture folder with an output folder, from the single walks up to the
 * finished report. The first fixture checks how FolderScanner lists folders and files, with and
 * without approved roots. The CompareFilesTest cases work on lists in memory and check how names
 * are folded into keys and paired. The last fixture runs compareFolders on real folders and checks
 * the rows, totals and visual state that come out of those steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "folders/FolderPaths.h"
#include "folders/FolderScanner.h"
#include "folders/FolderTree.h"

namespace lumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> filenames(const std::vector<ComparableFile>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(file.filename);
    }
    return names;
}

// Gives the rows in report order, so that a test can check the sequence as well as the set of
// folders.
std::vector<std::string> rowPaths(const FolderCompareReport& report) {
    std::vector<std::string> paths;
    for (const auto& row : report.rows) {
        paths.push_back(row.relativePath);
    }
    return paths;
}

// This scanner has no approved roots, so it follows a linked root; tests that need limits build a
// second scanner of their own.
class ComparisonWalksTest : public ::testing::Test {
protected:
    FolderTree tree;
    FolderScanner scanner;
};

// Keys are paths relative to the root, with the empty string for the root itself, and the values
// are full paths. Of the five folders and links made here, .cache and Linked must not appear,
// while Proxies must.
TEST_F(ComparisonWalksTest, FolderMapsSkipHiddenFoldersAndLinksButNotIgnoredNames) {
    tree.folder("Root/Proxies/Inner");
    tree.folder("Root/.cache");
    tree.folder("Outside");
    tree.link("Root/Linked", tree.path("Outside"));
    const auto map = scanner.folderMap(tree.path("Root"));
    EXPECT_FALSE(map.scanHadErrors);
    std::vector<std::string> keys;
    for (const auto& [relative, folder] : map.foldersByRelativePath) {
        keys.push_back(relative);
    }
    EXPECT_THAT(keys, ElementsAre("", "Proxies", "Proxies/Inner"));
    EXPECT_EQ(map.foldersByRelativePath.at("Proxies/Inner"), tree.path("Root/Proxies/Inner"));
    // A root that is not there is an error, not an empty tree.
    EXPECT_TRUE(scanner.folderMap(tree.path("Missing")).scanHadErrors);
    // A plain file given as the root counts as an error too.
    EXPECT_TRUE(scanner.folderMap(tree.file("Root/file.txt")).scanHadErrors);
}

TEST_F(ComparisonWalksTest, ComparableFilesSortByNameAndCarryImageMetadataOnly) {
    tree.file("F/IMG_10.CR3");
    tree.file("F/IMG_2.CR3");
    tree.file("F/img_1.jpg");
    tree.file("F/NOTES.TXT");
    tree.file("F/.hidden.CR3");
    tree.link("F/link.CR3", tree.path("F/IMG_2.CR3"));
    // Metadata is looked up by lower-case stem, so img_2 reaches IMG_2.CR3. The entry for notes is
    // there to show that a text file gets no rating even when its stem matches.
    const MetadataByStem metadata{{"notes", {4, 1}}, {"img_2", {5, 3}}};
    auto listed = scanner.comparableFiles(tree.path("F"), false, metadata);
    EXPECT_FALSE(listed.scanHadErrors);
    // Sorting is a separate step. It ignores case and compares digits as numbers, so IMG_2 comes
    // before IMG_10, which plain byte order would reverse.
    FolderScanner::sortByFilename(listed.files);
    EXPECT_THAT(filenames(listed.files),
                ElementsAre("img_1.jpg", "IMG_2.CR3", "IMG_10.CR3", "NOTES.TXT"));
    EXPECT_EQ(listed.files[1].rating, 5);
    EXPECT_EQ(listed.files[1].normalizedStem, "img_2");
    EXPECT_EQ(listed.files[3].rating, 0);
    EXPECT_EQ(listed.files[3].colorTag, 0);
    // These files are added only now, so that they do not disturb the list of four checked above.
    // Both have the stem a, one directly in F and one in Sub, and just one of them may count.
    tree.file("F/A.XMP");
    tree.file("F/Sub/A.CR3");
    EXPECT_EQ(scanner.comparableStemMatchCount(tree.path("F"), {"a"}), 1);
    EXPECT_TRUE(scanner.hasSubfolders(tree.path("F")));
    EXPECT_FALSE(scanner.hasSubfolders(tree.path("F/Sub")));
}

TEST_F(ComparisonWalksTest, AnUnreadableFolderRaisesTheFlagAndTheWalkGoesOn) {
    // Root can read a folder whatever its mode, so the error this test waits for would not occur.
    if (geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind root";
    }
    tree.file("Root/Locked/a.CR3");
    tree.file("Root/Open/b.CR3");
    chmod(tree.path("Root/Locked").c_str(), 0);
    const auto map = scanner.folderMap(tree.path("Root"));
    const auto files = scanner.comparableFiles(tree.path("Root"), true, {});
    // The mode is put back straight after the walks, since a folder with mode 0 can be neither
    // listed nor emptied by an ordinary user.
    chmod(tree.path("Root/Locked").c_str(), 0755);
    EXPECT_TRUE(map.scanHadErrors);
    // The root, Locked and Open: a folder that cannot be read is still listed itself, only its
    // contents are lost.
    EXPECT_EQ(map.foldersByRelativePath.size(), 3u);
    EXPECT_TRUE(files.scanHadErrors);
    EXPECT_THAT(filenames(files.files), ElementsAre("b.CR3"));
}

// Uses two scanners on the same tree, one limited to Granted and one without roots, to show which
// refusals come from the limit. The links inside Cap lead to Secret, so anything counted through
// them would show up in the numbers.
TEST_F(ComparisonWalksTest, ApprovedRootsKeepEveryWalkInside) {
    tree.file("Granted/Cap/a.CR3");
    tree.file("Granted/Out/a.CR3");
    tree.file("Secret/s.CR3");
    tree.link("Granted/Cap/peek", tree.path("Secret"));
    tree.link("Granted/Cap/peek.CR3", tree.path("Secret/s.CR3"));
    tree.link("Granted/Alias", tree.path("Granted/Cap"));
    const FolderScanner limited(std::vector<std::string>{tree.path("Granted")});

    EXPECT_TRUE(limited.isComparableRoot(tree.path("Granted/Cap")));
    EXPECT_FALSE(limited.isComparableRoot(tree.path("Secret")));
    // A linked root is refused with roots and followed without them.
    EXPECT_FALSE(limited.isComparableRoot(tree.path("Granted/Alias")));
    EXPECT_TRUE(limited.folderMap(tree.path("Granted/Alias")).scanHadErrors);
    EXPECT_TRUE(scanner.isComparableRoot(tree.path("Granted/Alias")));
    // Just the Cap folder itself, reached through the link; peek inside it is a link and is not
    // entered, even without roots.
    EXPECT_EQ(scanner.folderMap(tree.path("Granted/Alias")).foldersByRelativePath.size(), 1u);

    // Only a.CR3 counts, not the link peek.CR3 beside it.
    EXPECT_EQ(limited.allFilesCount(tree.path("Granted/Cap"), true, {}).fileCount, 1);
    EXPECT_EQ(limited.allFilesCount(tree.path("Secret"), true, {}), FolderCount::empty());
    EXPECT_TRUE(limited.comparableFiles(tree.path("Secret"), true, {}).scanHadErrors);
    EXPECT_FALSE(limited.hasSubfolders(tree.path("Granted/Cap")));

    // The capture side is allowed, but an output side outside the roots blanks the whole report:
    // neither path is given back, there are no rows, and the state is unknown rather than fail.
    const auto refused = limited.compareFolders("S", tree.path("Granted/Cap"), tree.path("Secret"),
                                                {}, "Any / 5 star", {});
    EXPECT_EQ(refused.captureRootPath, std::nullopt);
    EXPECT_EQ(refused.outputRootPath, std::nullopt);
    EXPECT_THAT(refused.rows, IsEmpty());
    EXPECT_EQ(refused.selectFilterDescription, "No filter");
    EXPECT_EQ(refused.visualState(), FieldVisualState::unknown);
}

TEST(CompareFilesTest, PairsByFoldedNameAndComparesSizes) {
    // Sizes are 1 unless a case sets them, so a size mismatch appears only where it is meant to.
    auto file = [](std::string name, std::int64_t bytes = 1) {
        return ComparableFile{.filename = name, .byteCount = bytes};
    };
    // A.CR3 and a.cr3 pair despite their case. Different sizes, 5 and 6, do not undo the match or
    // make it less clean; they are reported separately, each side under its own spelling.
    const auto sized = FolderScanner::compareFiles({file("A.CR3", 5), file("B.CR3")},
                                                   {file("a.cr3", 6), file("C.CR3")});
    EXPECT_EQ(sized.matchedCount, 1);
    EXPECT_EQ(sized.cleanMatchedCount, 1);
    EXPECT_THAT(sized.missingFilenames, ElementsAre("B.CR3"));
    EXPECT_THAT(sized.outputOnlyFilenames, ElementsAre("C.CR3"));
    EXPECT_THAT(sized.sizeMismatchedFilenames, ElementsAre("A.CR3"));
    EXPECT_THAT(sized.outputSizeMismatchedFilenames, ElementsAre("a.cr3"));

    // The extension is part of the key, so a JPG does not stand for the CR3 of the same stem.
    const auto formats = FolderScanner::compareFiles({file("IMG_1.CR3")}, {file("IMG_1.JPG")});
    EXPECT_EQ(formats.matchedCount, 0);
    EXPECT_THAT(formats.missingFilenames, ElementsAre("IMG_1.CR3"));

    // Two captures share one key but there is one output. That one covers the first capture, the
    // second is missing, and the match counts as a multiple match, not a clean one.
    const auto multi =
        FolderScanner::compareFiles({file("Photo.jpg"), file("photo.jpg")}, {file("Photo.jpg")});
    EXPECT_EQ(multi.matchedCount, 1);
    EXPECT_EQ(multi.multiMatchedCount, 1);
    EXPECT_EQ(multi.cleanMatchedCount, 0);
    EXPECT_THAT(multi.missingFilenames, ElementsAre("photo.jpg"));
    // Every file of a shared key is listed, not one for each key. Accents and case are both
    // ignored in forming the key.
    EXPECT_THAT(FolderScanner::duplicateFilenames(
                    {file("Photo.jpg"), file("photo.jpg"), file("Été.jpg"), file("ete.JPG")}),
                ElementsAre("ete.JPG", "Été.jpg", "Photo.jpg", "photo.jpg"));
}

// The table compares the keys of two names with each other and not with a fixed text, so the form
// of the key may change as long as the same pairs meet.
TEST(CompareFilesTest, NamesShareAKeyOnlyWhereTheirTextFoldsAlike) {
    struct Case {
        const char* a;
        const char* b;
        bool sameKey;
    };
    const Case cases[] = {
        // Bytes that are not UTF-8 are kept, not all turned into one replacement character.
        {"shot\xff.CR3", "shot\xfe.CR3", false},
        {"shot\xff.CR3", "SHOT\xff.cr3", true},
        {"\xc3\xa9t\xc3\xa9\xff.jpg", "\xc3\xa9t\xc3\xa9\xfe.jpg", false},
        {"\xc3\x89t\xc3\xa9\xff.jpg", "ete\xff.JPG", true},
        {"caf\xc3.jpg", "caf\xc3\xa9.jpg", false},  // a cut sequence is not the letter
        {"shot\xef\xbf\xbd.CR3", "shot\xff.CR3", false},
        // Composed and decomposed accents, and accents against none, match.
        {"\xc3\x89t\xc3\xa9.jpg", "E\xcc\x81te\xcc\x81.jpg", true},
        {"\xc3\x89t\xc3\xa9.jpg", "ete.JPG", true},
        {"E\xcc\x81\xff.jpg", "e\xff.jpg", true},
        // A line break is part of the name.
        {"shot\n.CR3", "shot.CR3", false},
        {"shot\n.CR3", "SHOT\n.cr3", true},
        {"\xc3\xa9\r\n.CR3", "E\r\n.cr3", true},
    };
    for (const auto& c : cases) {
        // PrintToString escapes bytes that cannot be shown, which keeps a failure readable for
        // these names.
        EXPECT_EQ(folders::foldedName(c.a) == folders::foldedName(c.b), c.sameKey)
            << ::testing::PrintToString(std::string(c.a)) << " / "
            << ::testing::PrintToString(std::string(c.b));
    }
    // The stems that carry ratings, colour tags and Select counts keep the bytes too.
    EXPECT_EQ(folders::lowercasedName("SHOT\xff"), "shot\xff");
    // An accented letter before the stray byte must not make the two endings alike.
    EXPECT_NE(folders::lowercasedName("\xc3\x89\xff"), folders::lowercasedName("\xc3\x89\xfe"));
    EXPECT_EQ(folders::uppercasedName("cr\xff"), "CR\xff");

    // A capture never copied to the output is missing, not matched, and no Perfect Match.
    auto file = [](std::string name) { return ComparableFile{.filename = name, .byteCount = 1}; };
    const auto compared =
        FolderScanner::compareFiles({file("shot\xff.CR3")}, {file("shot\xfe.CR3")});
    EXPECT_EQ(compared.matchedCount, 0);
    EXPECT_THAT(compared.missingFilenames, ElementsAre("shot\xff.CR3"));
    EXPECT_THAT(compared.outputOnlyFilenames, ElementsAre("shot\xfe.CR3"));
    EXPECT_THAT(FolderScanner::duplicateFilenames({file("a\xff.jpg"), file("a\xfe.jpg")}),
                IsEmpty());
}

// Runs the whole comparison on folders Cap and Out. The stem x is the only selected one, so a test
// controls the select count by whether it names a file x.
class CompareEngineTest : public ::testing::Test {
protected:
    FolderTree tree;
    FolderScanner scanner;

    FolderCompareReport compare(const std::string& capture = "Cap",
                                const std::string& output = "Out",
                                const MetadataByStem& metadata = {}) {
        return scanner.compareFolders("Shoot", tree.path(capture), tree.path(output), {"x"},
                                      "Any / 5 star", metadata);
    }
};

// Both sides hold x.jpg and y.jpg with equal sizes. Only x.jpg has the selected stem, hence a
// select count of 1 against 2 files.
TEST_F(CompareEngineTest, IdenticalFoldersPass) {
    for (const auto* side : {"Cap", "Out"}) {
        tree.file(std::string(side) + "/x.jpg", 3);
        tree.file(std::string(side) + "/y.jpg", 4);
    }
    const auto report = compare();
    // Stops the test here if the number of rows is wrong, since the next line takes the first one.
    ASSERT_EQ(report.rows.size(), 1u);
    const auto& row = report.rows[0];
    EXPECT_EQ(row.relativePath, "");
    EXPECT_EQ(row.folderName, "Cap");
    EXPECT_EQ(row.matchedFileCount, 2);
    EXPECT_TRUE(row.captureFolderExists && row.outputFolderExists);
    EXPECT_EQ(report.overview, (FolderCompareOverview{2, 2, 0, 0}));
    EXPECT_EQ(report.captureRootCount.fileCount, 2);
    EXPECT_EQ(report.captureSelectCount, 1);
    // The root counts as a folder of its own.
    EXPECT_EQ(report.captureFolderCount, 1);
    EXPECT_EQ(report.selectFilterDescription, "Any / 5 star");
    EXPECT_EQ(report.visualState(), FieldVisualState::pass);
}

// Rows go by depth first, then by name without regard to case and with digits read as numbers. So
// a9 precedes a10, Day2 follows c, and c/x comes last because it is one level deeper.
TEST_F(CompareEngineTest, RowsFollowLevelsThenTheFinderOrder) {
    for (const auto* folder : {"b", "c/x", "a10", "a9"}) {
        tree.folder(std::string("Cap/") + folder);
    }
    tree.file("Out/Day2/late.CR3");
    const auto report = compare();
    EXPECT_THAT(rowPaths(report), ElementsAre("", "a9", "a10", "b", "c", "Day2", "c/x"));
    // Day2 exists only in the output. It still gets a row, and its capture path is the place where
    // the folder would be.
    const auto& day2 = report.rows[5];
    EXPECT_FALSE(day2.captureFolderExists);
    EXPECT_EQ(day2.depth, 1);
    EXPECT_EQ(day2.folderName, "Day2");
    EXPECT_EQ(day2.captureFolderPath, tree.path("Cap/Day2"));
    EXPECT_THAT(day2.outputOnlyFilenames, ElementsAre("late.CR3"));
    EXPECT_THAT(day2.missingFilenames, IsEmpty());
    EXPECT_TRUE(report.rows[0].hasChildFolders);
    // Cap, a9, a10, b, c and c/x; Day2 is not counted because the capture side lacks it.
    EXPECT_EQ(report.captureFolderCount, 6);
    EXPECT_EQ(report.visualState(), FieldVisualState::fail);
}

// Both files have the stem img_1 and take its rating of 4, yet they do not match as files because
// their extensions differ.
TEST_F(CompareEngineTest, OneMetadataMapServesBothSides) {
    tree.file("Cap/IMG_1.CR3");
    tree.file("Out/IMG_1.JPG");
    const auto report = compare("Cap", "Out", {{"img_1", {.rating = 4, .colorTag = 2}}});
    const auto& row = report.rows.at(0);
    EXPECT_EQ(row.captureFiles.at(0).rating, 4);
    EXPECT_EQ(row.outputFiles.at(0).rating, 4);
    EXPECT_EQ(row.outputRatingCounts, (std::map<int, int>{{4, 1}}));
    EXPECT_EQ(row.matchedFileCount, 0);
}

TEST_F(CompareEngineTest, BlankMissingAndBrokenRoots) {
    // A blank root means that there is nothing to compare, not that a scan failed: the text is
    // given back as it came, there are no rows and no error flag.
    const auto blank =
        scanner.compareFolders("Shoot", std::string("  "), tree.folder("Out"), {}, "Any", {});
    EXPECT_EQ(blank.captureRootPath, "  ");
    EXPECT_EQ(blank.outputRootPath, tree.path("Out"));
    EXPECT_THAT(blank.rows, IsEmpty());
    EXPECT_EQ(blank.selectFilterDescription, "No filter");
    EXPECT_FALSE(blank.scanHadErrors);

    tree.file("Out/a.CR3");
    // The space and line break around the path are trimmed before use. The folder does not exist,
    // so this time the flag is raised, and the state is unknown, not fail, although a.CR3 is
    // listed as output only.
    const auto trimmed = scanner.compareFolders("Shoot", " " + tree.path("Gone") + "\n",
                                                tree.path("Out"), {}, "Any", {});
    EXPECT_EQ(trimmed.captureRootPath, tree.path("Gone"));
    EXPECT_TRUE(trimmed.scanHadErrors);
    EXPECT_EQ(trimmed.captureFolderCount, 0);
    EXPECT_THAT(trimmed.rows.at(0).outputOnlyFilenames, ElementsAre("a.CR3"));
    EXPECT_EQ(trimmed.visualState(), FieldVisualState::unknown);
}

}  // namespace
}  // namespace lumora::testing
