#pragma once

#include <optional>
#include <string_view>

// The project's JSON with its own conversions (an optional as a value or null): every file that
// holds a JSON value in an optional must see them, or two files would convert it differently.
#include "model/StoredJson.h"

namespace lumora {

// Reads an XML property list as ioreg writes it: dict, key, array, string, integer, real, true,
// false, date and data elements, with comments, the XML declaration and the document type
// skipped. Dates and data stay texts. Absent when the text is not such a property list.
std::optional<nlohmann::json> readPropertyList(std::string_view xml);

}  // namespace lumora
