/*
 * Pins the SQL that the catalogue query builders produce, by comparing strings without opening a
 * database. The small builders (text literal, path expression, rating condition) are checked
 * exactly, and the filter query by its ending, because the larger queries embed their output. The
 * last test takes the finished queries apart again to show that a folder name stays inside its
 * quoted literal.
 */
#include <gtest/gtest.h>

#include "captureone/catalogue/CatalogueQuery.h"

namespace lumora::catalogue {
namespace {

// Two quotes become four, plus the enclosing pair, which makes six. Backslashes, newlines and
// bytes that are not valid UTF-8 pass through unchanged.
TEST(CatalogueQuery, TextLiteralDoublesQuotesAndLeavesEverythingElse) {
    const struct {
        std::string text;
        std::string literal;
    } cases[] = {
        {"/S/Shoot", "'/S/Shoot'"},
        {"/S/O'Brien", "'/S/O''Brien'"},
        {"''", "''''''"},
        {"/S/a\\b \"c\"\nd", "'/S/a\\b \"c\"\nd'"},
        {"/S/\xff\xfe", "'/S/\xff\xfe'"},
        {"", "''"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(sqlTextLiteral(testCase.text), testCase.literal) << testCase.text;
    }
}

// A missing location row, or an absolute root without a leading slash, must give NULL rather than
// a half-built path.
TEST(CatalogueQuery, PathLocationExpressionIsTheSixLineCase) {
    EXPECT_EQ(pathLocationExpression("cap", "/S/O'Brien"),
              "CASE WHEN cap.Z_PK IS NULL THEN NULL\n"
              "WHEN cap.ZISRELATIVE = 1 THEN\n"
              "    RTRIM('/S/O''Brien', '/') || '/' || TRIM(IFNULL(cap.ZRELATIVEPATH, ''), '/')\n"
              "WHEN cap.ZISRELATIVE = 0 AND SUBSTR(cap.ZMACROOT, 1, 1) = '/' THEN\n"
              "    RTRIM(cap.ZMACROOT, '/') || '/' || TRIM(IFNULL(cap.ZRELATIVEPATH, ''), '/')\n"
              "ELSE NULL END");
}

// HEX keeps a "|" or line break in a file name from reading as a separator. The LEFT JOINs keep
// variants without a layer, which then count as 0 and 0.
TEST(CatalogueQuery, ImageMetadataQueryIsTheFileNameQuery) {
    EXPECT_EQ(imageMetadataQuery(),
              "SELECT\n"
              "    HEX(i.ZIMAGEFILENAME),\n"
              "    IFNULL(vm.ZBASIC_RATING, 0),\n"
              "    IFNULL(vm.ZCOLOR_TAG_INDEX, 0)\n"
              "FROM ZVARIANT v\n"
              "LEFT JOIN ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK\n"
              "LEFT JOIN ZVARIANTMETADATA vm ON vl.ZMETADATA = vm.Z_PK\n"
              "INNER JOIN ZIMAGE i ON v.ZIMAGE = i.Z_PK\n"
              "WHERE IFNULL(i.ZISTRASHED, 0) = 0\n"
              ";");
}

// Rating 1 has no entry in the map and falls back to equality. "At most 2" starts at 1, so unrated
// images stay out, and -1 is treated like 0.
TEST(CatalogueQuery, RatingConditionPerComparison) {
    const std::map<int, RatingFilterComparison> comparisons = {
        {2, RatingFilterComparison::atMost},
        {3, RatingFilterComparison::equal},
        {4, RatingFilterComparison::atLeast},
    };
    const struct {
        int rating;
        std::string condition;
    } cases[] = {
        {0, "IFNULL(vm.ZBASIC_RATING, 0) = 0"}, {-1, "IFNULL(vm.ZBASIC_RATING, 0) = 0"},
        {1, "IFNULL(vm.ZBASIC_RATING, 0) = 1"}, {2, "IFNULL(vm.ZBASIC_RATING, 0) BETWEEN 1 AND 2"},
        {3, "IFNULL(vm.ZBASIC_RATING, 0) = 3"}, {4, "IFNULL(vm.ZBASIC_RATING, 0) BETWEEN 4 AND 5"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ratingCondition(testCase.rating, comparisons), testCase.condition)
            << testCase.rating;
    }
}

// Ratings and tags come out in ascending order: {5, 0} gives 0 first and {2, 1} gives "1, 2". With
// nothing selected there is no query at all.
TEST(CatalogueQuery, SelectFilterGroupsJoinByMode) {
    const std::map<int, RatingFilterComparison> comparisons = {
        {5, RatingFilterComparison::atLeast}};
    const auto any = selectFilterQuery(SelectFilterMode::any, {5, 0}, {1}, comparisons, "/S");
    EXPECT_TRUE(any.ends_with(
        "AND ((IFNULL(vm.ZBASIC_RATING, 0) = 0 OR IFNULL(vm.ZBASIC_RATING, 0) BETWEEN 5 AND 5) "
        "OR IFNULL(vm.ZCOLOR_TAG_INDEX, 0) IN (1));"))
        << any;

    const auto all = selectFilterQuery(SelectFilterMode::all, {3}, {2, 1}, {}, "/S");
    EXPECT_TRUE(all.ends_with(
        "AND ((IFNULL(vm.ZBASIC_RATING, 0) = 3) AND IFNULL(vm.ZCOLOR_TAG_INDEX, 0) IN (1, 2));"))
        << all;

    EXPECT_EQ(selectFilterQuery(SelectFilterMode::any, {}, {}, comparisons, "/S"), "");
}

TEST(CatalogueQuery, SessionFolderEntersEveryQueryOnlyAsALiteral) {
    const std::string folder = "/S/x'); DROP TABLE ZIMAGE; --";
    const std::string literal = "'/S/x''); DROP TABLE ZIMAGE; --'";
    for (const auto& sql : {sessionSnapshotQuery(folder), sessionInventoryQuery(folder),
                            selectFilterQuery(SelectFilterMode::any, {1}, {}, {}, folder)}) {
        std::string withoutLiterals = sql;
        // The folder can occur several times in one query, so each quoted copy is erased before
        // looking for leftovers.
        for (auto at = withoutLiterals.find(literal); at != std::string::npos;
             at = withoutLiterals.find(literal)) {
            withoutLiterals.erase(at, literal.size());
        }
        EXPECT_EQ(withoutLiterals.find("DROP"), std::string::npos) << sql;
        // Without this check a query that dropped the folder altogether would pass the one above.
        EXPECT_NE(sql.find(literal), std::string::npos) << sql;
    }
}

}  // namespace
}  // namespace lumora::catalogue
