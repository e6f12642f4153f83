#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace lumora {

// Reads an XML property list as ioreg writes it: dict, key, array, string, integer, real, true,
// false, date and data elements, with comments, the XML declaration and the document type
// skipped. Dates and data stay texts. Absent when the text is not such a property list.
std::optional<nlohmann::json> readPropertyList(std::string_view xml);

}  // namespace lumora
