#pragma once

#include <string>
#include <string_view>
#include <vector>

// Replies that carry one value a line.
namespace lumora::detail {

// The reply's lines as they stand, split at linefeeds, carriage returns and the two together;
// one (possibly empty) line for a reply without line ends.
std::vector<std::string> replyLines(std::string_view reply);

// The reply's lines trimmed of white space, blank ones left out, order kept.
std::vector<std::string> nonBlankReplyLines(std::string_view reply);

}  // namespace lumora::detail
