#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Equality of record texts as canonically equivalent Unicode, for the records whose fields
// compare that way.
namespace lumora::detail {

bool sameText(std::string_view a, std::string_view b);
bool sameOptionalText(const std::optional<std::string>& a, const std::optional<std::string>& b);
bool sameTexts(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace lumora::detail
