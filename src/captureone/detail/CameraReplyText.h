#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splitting and cleaning of the camera scripts' replies: exact separator texts, white space
// trimmed the way every reply is trimmed before it is compared.
namespace lumora::detail {

// Every part between separators, empty parts kept; one part for a text without the separator.
std::vector<std::string> splitReply(std::string_view reply, std::string_view separator);
// The parts trimmed, empty ones dropped, order kept.
std::vector<std::string> nonEmptyTrimmedParts(std::string_view reply, std::string_view separator);
// The part at the index, or the empty text past the end.
std::string partOrEmpty(const std::vector<std::string>& parts, std::size_t index);
// Capture One's list of offered values: split at every "|", line feed and carriage return,
// each item trimmed, empty items dropped, order kept.
std::vector<std::string> parseCameraValueList(std::string_view text);
// The texts joined by the separator.
std::string joinedReply(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace lumora::detail
