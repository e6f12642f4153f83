#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CallSheetContactCandidate.h"
#include "text/Regex.h"

// Recognisers of crew rows that begin with a role title in capitals ("1ST AD Jane Doe
// 555-123-4567"), several side by side on one line, and of background talent rows ("Jane Doe -
// 7:00 AM").
namespace lumora::references {

std::vector<CallSheetContactCandidate> roleRowCandidates(std::string_view line);
std::vector<CallSheetContactCandidate> backgroundCandidates(std::string_view line);

// Any role title, longest first, where no letter, digit or "@" stands before it and white space
// follows it; capture group 1 is the title. None when it failed to compile.
const std::optional<text::Regex>& roleTitleExpression();
// The candidate of one title and the text up to the next title.
std::optional<CallSheetContactCandidate> roleSegmentCandidate(std::string_view title,
                                                              std::string_view segment);
// The first match of each contact marker (e-mail, phone, call time, spaced dash, set or
// basecamp marker) that occurs, in that order.
std::vector<text::TextRange> contactMarkerRanges(std::string_view text);
// The role as shown: "1st AD", "Key Grip", "HMU Assist".
std::string roleDisplayName(std::string_view title);

}  // namespace lumora::references
