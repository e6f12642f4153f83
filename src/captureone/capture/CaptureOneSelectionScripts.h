#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/runner/Script.h"
#include "model/SelectFilter.h"

// Small scripts and reply helpers that act on what Capture One shows or has selected: the
// Export tool tab, list replies, the album error messages, AppleScript list literals, the
// select-filter walk over a document's variants and the path-in-folder test.

namespace lumora {

namespace scripts {

namespace templates {
inline constexpr std::string_view showExportToolTab = "showExportToolTab";
inline constexpr std::string_view selectFilterWalk = "selectFilterWalk";
}  // namespace templates

// Brings Capture One forward with the current document's Export tool tab shown: "OK",
// "NO_DOCUMENT" or "FAILED".
Script showExportToolTabScript(std::string_view bundleIdentifier);

// The image files of the current document's variants (its own and those of every collection,
// recursively) that match the ratings and colour tags, each once, joined by linefeeds; "" when
// nothing matches. Arguments "allowedRatings" and "allowedTags" (ascending decimal texts),
// "ratingComparisons" (one per rating) and "matchAll".
Script selectFilterWalkScript(std::string_view bundleIdentifier, bool matchAll,
                              const std::set<int>& ratings, const std::set<int>& colorTags,
                              const std::map<int, RatingFilterComparison>& ratingComparisons);

}  // namespace scripts

// The pieces of a list reply split at "|", linefeeds and carriage returns, trimmed, empty
// pieces dropped, order kept.
std::vector<std::string> splitListReply(std::string_view reply);

// The message to show for an "ERROR:" reply of the album and contact-sheet scripts.
std::string albumImagesErrorMessage(std::string_view reply);

// `{"a", "b"}`, each item escaped; "{}" when empty.
std::string appleScriptStringList(const std::vector<std::string>& items);
// `{1, 3}`, ascending; "{}" when empty.
std::string appleScriptIntegerList(const std::set<int>& items);

// True when the path is the folder or lies below it (both standardised); a sibling whose name
// starts with the folder's name is outside.
bool isPathInsideFolder(std::string_view path, std::string_view folderPath);

}  // namespace lumora
