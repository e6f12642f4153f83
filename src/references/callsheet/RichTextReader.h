#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::references {

// The plain text of an RTF document as UTF-8: paragraphs and line breaks become line feeds,
// tabs stay tabs, and font tables, style sheets, pictures and other destinations are left out.
// Characters outside ASCII come as Unicode escapes or as Windows-1252 bytes. None when the bytes
// are not RTF.
std::optional<std::string> richTextPlainText(std::string_view bytes);

}  // namespace lumora::references
