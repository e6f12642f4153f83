/*
 * Builds the SQL texts that read images, ratings, colour tags and folders from a session
 * catalogue; nothing is executed here. The image queries share one chain of joins, and those that
 * need a path add the location join and one of two path expressions. Text from outside enters
 * through sqlTextLiteral. Missing ratings and tags are read as 0 throughout, so a filter for 0
 * also finds variants without metadata.
 */
#include "captureone/catalogue/CatalogueQuery.h"

#include <fmt/format.h>

#include <vector>

#include "captureone/runner/detail/CameraReplyText.h"

namespace lumora::catalogue {

namespace {

// Every image query walks variant -> layer -> metadata and image -> folder location alike, so
// that a variant without metadata still counts, as unrated and untagged.
constexpr std::string_view variantJoins =
    "FROM ZVARIANT v\n"
    "LEFT JOIN ZVARIANTLAYER vl ON v.ZADJUSTMENTLAYER = vl.Z_PK\n"
    "LEFT JOIN ZVARIANTMETADATA vm ON vl.ZMETADATA = vm.Z_PK\n"
    "INNER JOIN ZIMAGE i ON v.ZIMAGE = i.Z_PK";
// The queries that need the image's folder add its location.
std::string imageJoins() {
    return std::string(variantJoins) + "\nLEFT JOIN ZPATHLOCATION pl ON i.ZIMAGELOCATION = pl.Z_PK";
}

// The image's absolute path for the inventory and select-filter queries. Unlike the snapshot's
// folder expression it does not void an absolute location whose root lacks the leading "/";
// such paths fall outside the session folder and are dropped by the reader.
std::string imagePathExpression(std::string_view sessionFolder) {
    // Slashes are trimmed from both parts before joining, so "/s/Job/" and "/Capture/" give
    // "/s/Job/Capture/a.iiq". An empty relative path leaves a double slash, as in "/s/Job//a.iiq",
    // which is why the readers standardise each path before comparing it. An image without a
    // location row becomes "//a.iiq" and so lies outside the session folder.
    return fmt::format(
        "CASE WHEN IFNULL(pl.ZISRELATIVE, 0) = 1 THEN\n"
        "    RTRIM({}, '/') || '/' || TRIM(IFNULL(pl.ZRELATIVEPATH, ''), '/') || '/' || "
        "i.ZIMAGEFILENAME\n"
        "ELSE\n"
        "    RTRIM(IFNULL(pl.ZMACROOT, ''), '/') || '/' || TRIM(IFNULL(pl.ZRELATIVEPATH, ''), "
        "'/') || '/' || i.ZIMAGEFILENAME\n"
        "END",
        sqlTextLiteral(sessionFolder));
}

}  // namespace

// For example, O'Brien becomes 'O''Brien'.
std::string sqlTextLiteral(std::string_view text) {
    std::string literal = "'";
    for (const char character : text) {
        literal += character;
        if (character == '\'') {
            literal += '\'';
        }
    }
    literal += '\'';
    return literal;
}

// A NULL in ZISRELATIVE matches neither branch and gives NULL, whereas imagePathExpression treats
// it as an absolute location.
std::string pathLocationExpression(std::string_view alias, std::string_view sessionFolder) {
    return fmt::format(
        "CASE WHEN {0}.Z_PK IS NULL THEN NULL\n"
        "WHEN {0}.ZISRELATIVE = 1 THEN\n"
        "    RTRIM({1}, '/') || '/' || TRIM(IFNULL({0}.ZRELATIVEPATH, ''), '/')\n"
        "WHEN {0}.ZISRELATIVE = 0 AND SUBSTR({0}.ZMACROOT, 1, 1) = '/' THEN\n"
        "    RTRIM({0}.ZMACROOT, '/') || '/' || TRIM(IFNULL({0}.ZRELATIVEPATH, ''), '/')\n"
        "ELSE NULL END",
        alias, sqlTextLiteral(sessionFolder));
}

// Only the file name is selected, so the location join is not needed. Without DISTINCT, variants
// of one image give repeated rows, which the reader merges.
std::string imageMetadataQuery() {
    return fmt::format(
        "SELECT\n"
        "    HEX(i.ZIMAGEFILENAME),\n"
        "    IFNULL(vm.ZBASIC_RATING, 0),\n"
        "    IFNULL(vm.ZCOLOR_TAG_INDEX, 0)\n"
        "{}\n"
        "WHERE IFNULL(i.ZISTRASHED, 0) = 0\n"
        ";",
        variantJoins);
}

std::string sessionSnapshotQuery(std::string_view sessionFolder) {
    // A root whose child collection is missing (NULL or 0) names the folder through its own
    // destination location instead.
    const auto folderOf = [](std::string_view childColumn, std::string_view childAlias,
                             std::string_view destinationColumn) {
        // The result is the key of a ZPATHLOCATION row, not a path; the joins below turn it into
        // one.
        return fmt::format(
            "CASE WHEN IFNULL(root.{0}, 0) > 0 THEN {1}.ZFOLDERLOCATION ELSE root.{2} END",
            childColumn, childAlias, destinationColumn);
    };
    // The inner DISTINCT works on path, rating and tag together: two variants of a.iiq both rated
    // 3 with the same tag give one entry, but ratings 3 and 4 give two. A NULL location makes the
    // whole concatenated path NULL, which HEX() returns as empty text, and the snapshot reader
    // then refuses the record. Inserted texts are not parsed for placeholders again, so braces in
    // a folder name stay as they are.
    return fmt::format(
        "SELECT json_object(\n"
        "    'capture', HEX({0}),\n"
        "    'selects', HEX({1}),\n"
        "    'output', HEX({2}),\n"
        "    'images', (\n"
        "        SELECT json_group_array(json_object('path', HEX(path), 'rating', rating, "
        "'colorTag', colorTag))\n"
        "        FROM (\n"
        "            SELECT DISTINCT\n"
        "                ({3}) || '/' || i.ZIMAGEFILENAME AS path,\n"
        "                IFNULL(vm.ZBASIC_RATING, 0) AS rating,\n"
        "                IFNULL(vm.ZCOLOR_TAG_INDEX, 0) AS colorTag\n"
        "            {4}\n"
        "            WHERE IFNULL(i.ZISTRASHED, 0) = 0\n"
        "        )\n"
        "    )\n"
        ")\n"
        "FROM ZDOCUMENTCONTENT dc\n"
        "INNER JOIN ZCOLLECTION root ON dc.ZROOTCOLLECTION = root.Z_PK\n"
        "LEFT JOIN ZCOLLECTION capc ON root.ZCAPTURECOLLECTION = capc.Z_PK\n"
        "LEFT JOIN ZCOLLECTION selc ON root.ZMOVETOCOLLECTION = selc.Z_PK\n"
        "LEFT JOIN ZCOLLECTION outc ON root.ZPROCESSCOLLECTION = outc.Z_PK\n"
        "LEFT JOIN ZPATHLOCATION cap ON cap.Z_PK = {5}\n"
        "LEFT JOIN ZPATHLOCATION sel ON sel.Z_PK = {6}\n"
        "LEFT JOIN ZPATHLOCATION out ON out.Z_PK = {7}\n"
        "WHERE dc.ZDOCUMENTTYPE = 0;",
        pathLocationExpression("cap", sessionFolder), pathLocationExpression("sel", sessionFolder),
        pathLocationExpression("out", sessionFolder), pathLocationExpression("pl", sessionFolder),
        imageJoins(), folderOf("ZCAPTURECOLLECTION", "capc", "ZCAPTUREDESTINATIONLOCATION"),
        folderOf("ZMOVETOCOLLECTION", "selc", "ZSELECTSDESTINATIONLOCATION"),
        folderOf("ZPROCESSCOLLECTION", "outc", "ZPROCESSDESTINATIONLOCATION"));
}

std::string sessionInventoryQuery(std::string_view sessionFolder) {
    return fmt::format(
        "SELECT DISTINCT\n"
        "    HEX({}),\n"
        "    IFNULL(vm.ZBASIC_RATING, 0),\n"
        "    IFNULL(vm.ZCOLOR_TAG_INDEX, 0)\n"
        "{}\n"
        "WHERE IFNULL(i.ZISTRASHED, 0) = 0;",
        imagePathExpression(sessionFolder), imageJoins());
}

std::string ratingCondition(int rating,
                            const std::map<int, RatingFilterComparison>& ratingComparisons) {
    // Zero means unrated, and any comparison stored for it is ignored.
    if (rating <= 0) {
        return "IFNULL(vm.ZBASIC_RATING, 0) = 0";
    }
    const auto comparison = ratingComparisons.find(rating);
    if (comparison == ratingComparisons.end()) {
        return fmt::format("IFNULL(vm.ZBASIC_RATING, 0) = {}", rating);
    }
    // For a rating of 3, atMost gives 1 to 3 and so leaves out unrated images, while atLeast gives
    // 3 to 5. The equal case leaves the switch and shares the plain comparison below.
    switch (comparison->second) {
        case RatingFilterComparison::atMost:
            return fmt::format("IFNULL(vm.ZBASIC_RATING, 0) BETWEEN 1 AND {}", rating);
        case RatingFilterComparison::atLeast:
            return fmt::format("IFNULL(vm.ZBASIC_RATING, 0) BETWEEN {} AND 5", rating);
        case RatingFilterComparison::equal:
            break;
    }
    return fmt::format("IFNULL(vm.ZBASIC_RATING, 0) = {}", rating);
}

// With ratings {0, 4} and tags {1, 2}, mode all gives "(rating = 0 OR rating = 4) AND tag IN (1,
// 2)" in effect. The mode only joins the two groups; the ratings within their group are always
// alternatives, as are the tags.
std::string selectFilterQuery(SelectFilterMode mode, const std::set<int>& ratings,
                              const std::set<int>& colorTags,
                              const std::map<int, RatingFilterComparison>& ratingComparisons,
                              std::string_view sessionFolder) {
    std::vector<std::string> groups;
    if (!ratings.empty()) {
        std::vector<std::string> conditions;
        for (const int rating : ratings) {
            conditions.push_back(ratingCondition(rating, ratingComparisons));
        }
        // The parentheses keep the ORs together when this group is joined to the tags with AND.
        groups.push_back("(" + detail::joinedReply(conditions, " OR ") + ")");
    }
    if (!colorTags.empty()) {
        std::vector<std::string> tags;
        for (const int tag : colorTags) {
            tags.push_back(std::to_string(tag));
        }
        groups.push_back("IFNULL(vm.ZCOLOR_TAG_INDEX, 0) IN (" + detail::joinedReply(tags, ", ") +
                         ")");
    }
    if (groups.empty()) {
        return {};
    }
    // The parentheses around the joined groups are needed because AND binds tighter than OR:
    // without them, a match on the second group alone would bypass the trash conditions. The trash
    // is tested both by the image's flag and by its relative path, so "Trash" and "trash/Old" are
    // left out but "Trashcan" is kept.
    return fmt::format(
        "SELECT DISTINCT\n"
        "    HEX({})\n"
        "{}\n"
        "WHERE IFNULL(i.ZISTRASHED, 0) = 0\n"
        "AND LOWER(TRIM(IFNULL(pl.ZRELATIVEPATH, ''), '/')) <> 'trash'\n"
        "AND LOWER(TRIM(IFNULL(pl.ZRELATIVEPATH, ''), '/')) NOT LIKE 'trash/%'\n"
        "AND ({});",
        imagePathExpression(sessionFolder), imageJoins(),
        detail::joinedReply(groups, mode == SelectFilterMode::all ? " AND " : " OR "));
}

}  // namespace lumora::catalogue
