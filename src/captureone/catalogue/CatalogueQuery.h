#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "model/SelectFilter.h"

// The SQL texts the bridge sends to a session catalogue. Paths are the only outside text that
// enters them, and only as SQL text literals; table aliases and numbers are the bridge's own.
// Every path and file name comes back as the hexadecimal digits of its bytes (`HEX()`), so that
// no name, whatever line breaks, separators or bytes that are not UTF-8 it holds, can run into
// the tool's column and row separators; a NULL comes back as the empty text.
namespace lumora::catalogue {

// The text as an SQL text literal: every "'" doubled and the whole in single quotes. SQLite
// gives backslashes, line breaks and other bytes no meaning inside such a literal.
std::string sqlTextLiteral(std::string_view text);

// The absolute folder path of the ZPATHLOCATION row joined as `alias`, or NULL: a location
// relative to the session gives the session folder, "/" and the relative path; an absolute one
// its root and relative path, but only when the root begins with "/".
std::string pathLocationExpression(std::string_view alias, std::string_view sessionFolder);

// File name (hexadecimal), rating and colour tag of every variant of an image that is not in
// the trash.
std::string imageMetadataQuery();

// One JSON object with the capture, selects and output folders and every distinct
// (path, rating, colour tag) of the images outside the trash, folders and paths hexadecimal.
std::string sessionSnapshotQuery(std::string_view sessionFolder);

// Path (hexadecimal), rating and colour tag of every image variant outside the trash, distinct.
std::string sessionInventoryQuery(std::string_view sessionFolder);

// The SQL condition that one chosen rating of a select filter puts on `vm.ZBASIC_RATING`.
std::string ratingCondition(int rating,
                            const std::map<int, RatingFilterComparison>& ratingComparisons);

// The distinct image paths (hexadecimal) outside the trash that match the chosen ratings and
// colour tags, or the empty text when nothing is chosen (the caller then queries nothing).
std::string selectFilterQuery(SelectFilterMode mode, const std::set<int>& ratings,
                              const std::set<int>& colorTags,
                              const std::map<int, RatingFilterComparison>& ratingComparisons,
                              std::string_view sessionFolder);

}  // namespace lumora::catalogue
