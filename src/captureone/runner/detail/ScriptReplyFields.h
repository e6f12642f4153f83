#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/runner/Script.h"

// Small pieces shared by the capture, album, selection and export templates and their replies.
namespace lumora::detail {

// Every part between separators, empty parts kept; one part for a text without the separator.
std::vector<std::string> splitAtSeparator(std::string_view text, std::string_view separator);

// An optional "+" or "-" followed by decimal digits only, within the 64-bit range; none for
// anything else, the empty text included.
std::optional<std::int64_t> strictDecimalInteger(std::string_view text);

// Linefeeds and carriage returns removed from both ends; blanks stay.
std::string trimmedLineBreaks(std::string_view text);

// `"<text escaped for AppleScript>"`.
std::string appleScriptString(std::string_view text);

// The character of that code as one-byte text (the field and row separators of replies).
inline std::string asciiCharacter(char code) {
    return std::string(1, code);
}

// A script that names Capture One's terms outside its `tell` block: `using terms from
// application id`, each handler (followed by an empty line), then the body lines inside
// `tell application id`; with the argument "bundleIdentifier".
Script usingTermsScript(std::string_view templateName, std::string_view bundleIdentifier,
                        const std::vector<std::string_view>& handlers,
                        const std::vector<std::string>& body);

}  // namespace lumora::detail
