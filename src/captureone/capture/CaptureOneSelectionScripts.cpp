/*
 * Writes the AppleScript that shows the Export tool tab or walks a document for variants matching
 * a rating and colour tag filter, and holds helpers for list literals, list replies, error
 * messages and path tests. Each script builder records its inputs as arguments and also writes
 * them into the script text. In the filter walk, ratings and comparisons travel as two lists
 * matched by position, so both must come from the same ordered set. The walking handlers gather
 * paths in one shared script object, which is joined into the reply at the end.
 */
#include "captureone/capture/CaptureOneSelectionScripts.h"

#include "captureone/runner/detail/ScriptReplyFields.h"
#include "captureone/runner/detail/ToolScriptLines.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "text/Text.h"

namespace lumora {

namespace scripts {

namespace {

using lumora::detail::appleScriptString;

// The set is walked in ascending order, so the nth text belongs to the nth entry of a list built
// from the same set, which is how allowedRatings stays in step with ratingComparisons.
std::vector<std::string> decimalTexts(const std::set<int>& numbers) {
    std::vector<std::string> texts;
    for (int number : numbers) {
        texts.push_back(std::to_string(number));
    }
    return texts;
}

// An unrated variant is never compared: rating 0 stands for "unrated" and only equals itself.
constexpr std::string_view filterHandlers =
    R"(on collectMatchingVariants(containerRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
    try
        set variantList to variants of containerRef
        repeat with variantRef in variantList
            my appendVariantIfMatches(variantRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
        end repeat
    end try
    try
        repeat with childCollection in (collections of containerRef)
            my collectMatchingVariants(childCollection, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
        end repeat
    end try
end collectMatchingVariants

on appendVariantIfMatches(variantRef, allowedRatings, ratingComparisons, allowedTags, matchAll, filterState)
    set hasRatings to ((count of allowedRatings) > 0)
    set hasTags to ((count of allowedTags) > 0)
    set ratingOK to false
    set tagOK to false
    try
        set ratingValue to rating of variantRef as integer
        repeat with ratingIndex from 1 to (count of allowedRatings)
            set targetRating to item ratingIndex of allowedRatings as integer
            set comparisonName to item ratingIndex of ratingComparisons as text
            if targetRating is 0 then
                if ratingValue is 0 then set ratingOK to true
            else if ratingValue is greater than 0 then
                if comparisonName is "atMost" and ratingValue is less than or equal to targetRating then
                    set ratingOK to true
                else if comparisonName is "atLeast" and ratingValue is greater than or equal to targetRating then
                    set ratingOK to true
                else if comparisonName is "equal" and ratingValue is targetRating then
                    set ratingOK to true
                end if
            end if
        end repeat
    end try
    try
        set tagValue to color tag of variantRef as integer
        repeat with oneTag in allowedTags
            if tagValue is (oneTag as integer) then set tagOK to true
        end repeat
    end try
    if matchAll then
        set shouldAppend to ((not hasRatings) or ratingOK) and ((not hasTags) or tagOK)
    else
        set shouldAppend to (hasRatings and ratingOK) or (hasTags and tagOK)
    end if
    if shouldAppend then
        my appendVariantPath(variantRef, filterState)
    end if
end appendVariantIfMatches

on appendVariantPath(variantRef, filterState)
    try
        set filePath to POSIX path of (file of (parent image of variantRef))
    on error
        try
            set filePath to (path of (parent image of variantRef)) as string
        on error
            set filePath to ""
        end try
    end try
    if filePath is not "" then
        if (matchedPaths of filterState) does not contain filePath then
            set end of matchedPaths of filterState to filePath
        end if
    end if
end appendVariantPath)";

}  // namespace

// The activate line runs before the document check, so Capture One comes forward even when the
// reply is "NO_DOCUMENT". That check stands outside the try block, which turns an error while
// showing or selecting the tab into "FAILED".
Script showExportToolTabScript(std::string_view bundleIdentifier) {
    Script script;
    script.templateName = std::string(templates::showExportToolTab);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    script.text = joinedScriptLines({
        tellApplicationLine(bundleIdentifier),
        "    activate",
        "    if (count of documents) is 0 then return \"NO_DOCUMENT\"",
        "    try",
        "        set docRef to current document",
        "        set visible of tool settings of docRef to true",
        "        set selected of tool tab id \"ExportToolTab\" of docRef to true",
        "        delay 0.16",
        "        return \"OK\"",
        "    on error",
        "        return \"FAILED\"",
        "    end try",
        "end tell",
    });
    return script;
}

// An empty set means that kind of test was not asked for. With matchAll it then counts as passed:
// ratings {4} and no tags select by rating alone, and two empty sets select every variant that has
// a readable path. Without matchAll an empty set cannot contribute a match, so two empty sets
// select nothing.
Script selectFilterWalkScript(std::string_view bundleIdentifier, bool matchAll,
                              const std::set<int>& ratings, const std::set<int>& colorTags,
                              const std::map<int, RatingFilterComparison>& ratingComparisons) {
    std::vector<std::string> comparisons;
    for (int rating : ratings) {
        auto comparison = ratingComparisons.find(rating);
        // The script reads this list by the rating's index, so a rating without an entry in the
        // map still needs a text, and "equal" fills the gap. Ratings {0, 3, 5} with an entry only
        // for 3 give "equal", the raw value for 3, "equal". The handler knows "atMost", "atLeast"
        // and "equal"; another text would match nothing.
        comparisons.emplace_back(rating == 0 || comparison == ratingComparisons.end()
                                     ? "equal"
                                     : toRawValue(comparison->second));
    }
    const std::string matchAllLiteral = detail::appleScriptBoolean(matchAll);
    Script script;
    script.templateName = std::string(templates::selectFilterWalk);
    script.arguments["bundleIdentifier"] = std::string(bundleIdentifier);
    script.arguments["allowedRatings"] = decimalTexts(ratings);
    script.arguments["ratingComparisons"] = comparisons;
    script.arguments["allowedTags"] = decimalTexts(colorTags);
    script.arguments["matchAll"] = matchAll;
    // The handlers stand outside the tell block, so the surrounding "using terms from" is what
    // lets them compile words such as "variants" and "color tag". filterState is passed through
    // every call, and its matchedPaths list is checked before a path is added, so a file reached
    // through several collections, or by both the document walk and the collection loop, is listed
    // once. The text item delimiters are global to the script, hence they are saved before the
    // join and put back after it.
    script.text = joinedScriptLines({
        "using terms from application id " + appleScriptString(bundleIdentifier),
        "set allowedRatings to " + appleScriptIntegerList(ratings),
        "set ratingComparisons to " + appleScriptStringList(comparisons),
        "set allowedTags to " + appleScriptIntegerList(colorTags),
        "set matchAll to " + matchAllLiteral,
        "",
        tellApplicationLine(bundleIdentifier),
        "    if (count of documents) is 0 then return \"\"",
        "    set docRef to current document",
        "    script filterState",
        "        property matchedPaths : {}",
        "    end script",
        "    my collectMatchingVariants(docRef, allowedRatings, ratingComparisons, allowedTags, "
        "matchAll, filterState)",
        "    try",
        "        repeat with topCollection in (collections of docRef)",
        "            my collectMatchingVariants(topCollection, allowedRatings, ratingComparisons, "
        "allowedTags, matchAll, filterState)",
        "        end repeat",
        "    end try",
        "    if (count of matchedPaths of filterState) is 0 then return \"\"",
        "    set oldTIDs to AppleScript's text item delimiters",
        "    set AppleScript's text item delimiters to linefeed",
        "    set joinedPaths to (matchedPaths of filterState) as text",
        "    set AppleScript's text item delimiters to oldTIDs",
        "    return joinedPaths",
        "end tell",
        "",
        std::string(filterHandlers),
        "end using terms from",
    });
    return script;
}

}  // namespace scripts

// Separators in a row leave empty pieces between them, so "a||b" followed by a carriage return and
// a linefeed gives just "a" and "b".
std::vector<std::string> splitListReply(std::string_view reply) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The bound includes reply.size() because a reply ending in a separator leaves start exactly
    // there; substr accepts that position and yields an empty piece, which is dropped.
    while (start <= reply.size()) {
        const std::size_t end = reply.find_first_of("|\n\r", start);
        const std::size_t stop = end == std::string_view::npos ? reply.size() : end;
        std::string item = text::trimmedWhiteSpace(reply.substr(start, stop - start));
        if (!item.empty()) {
            items.push_back(std::move(item));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return items;
}

// Matching is by prefix, so whatever follows "ERROR:RECIPE:" or "ERROR:PROCESS:" is left out of
// the message. No prefix in the table begins another, so their order does not matter. The reply is
// not trimmed here: leading white space, like an unlisted code or an empty reply, leads to the
// general message.
std::string albumImagesErrorMessage(std::string_view reply) {
    static constexpr std::pair<std::string_view, std::string_view> messages[] = {
        {"ERROR:NO_DOCUMENT", "Capture One has no open document"},
        {"ERROR:NO_SELECTION", "Select one or more images in Capture One first"},
        {"ERROR:NO_ALBUM", "Capture One could not find that contact sheet album"},
        {"ERROR:EMPTY_ALBUM", "The selected Capture One album has no images"},
        {"ERROR:RECIPE:", "Capture One could not prepare the contact sheet preview recipe"},
        {"ERROR:PROCESS:", "Capture One could not render the selected contact sheet images"},
    };
    for (const auto& [prefix, message] : messages) {
        if (reply.starts_with(prefix)) {
            return std::string(message);
        }
    }
    return "Capture One could not render contact sheet previews";
}

std::string appleScriptStringList(const std::vector<std::string>& items) {
    std::string literal = "{";
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0) {
            literal += ", ";
        }
        // The quotes as well as the escaping come from appleScriptString; adding quotes here would
        // double them.
        literal += detail::appleScriptString(items[index]);
    }
    return literal + "}";
}

// The ascending order of the set carries over to the literal, and selectFilterWalkScript needs
// that to keep each rating beside its comparison.
std::string appleScriptIntegerList(const std::set<int>& items) {
    std::string literal = "{";
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (item != items.begin()) {
            literal += ", ";
        }
        literal += std::to_string(*item);
    }
    return literal + "}";
}

bool isPathInsideFolder(std::string_view path, std::string_view folderPath) {
    const std::string standardPath = standardizedPath(path);
    std::string standardFolder = standardizedPath(folderPath);
    // The folder itself must be tested before the slash is added, since "/a/Shoot" does not start
    // with "/a/Shoot/".
    if (standardPath == standardFolder) {
        return true;
    }
    // The closing slash makes the prefix end at a whole path component: "/a/Shoot 2/x.jpg" starts
    // with "/a/Shoot" but not with "/a/Shoot/". A folder that already ends in a slash, such as the
    // root, must not get a second one, or nothing below it would match.
    if (!standardFolder.ends_with('/')) {
        standardFolder += '/';
    }
    return standardPath.starts_with(standardFolder);
}

}  // namespace lumora
