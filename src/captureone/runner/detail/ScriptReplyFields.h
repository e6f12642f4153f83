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

using lumora::appleScriptString;

// The character of that code as one-byte text (the field and row separators of replies).
inline std::string asciiCharacter(char code) {
    return std::string(1, code);
}

// Values read from Capture One are cleaned before a reply joins them, so that no name, path or
// identifier can pose as one of the reply's separators and shift the fields after it:
// `my cleanField(value)` replaces each of the separators by a blank, in order.
std::string cleanFieldHandler(const std::vector<std::string_view>& separators);
// `my joinRows(list, delimiter)` joins a list's items as they are; `my cleanFieldList(list,
// delimiter)` joins them each cleaned (with the two handlers above beside it).
extern const std::string_view joinRowsHandler;
extern const std::string_view cleanFieldListHandler;
// `my cleanField(<expression>)`.
std::string cleanField(std::string_view expression);
// The expressions, each cleaned, joined by the separator expression (by default the text "||").
std::string cleanedFieldsJoined(const std::vector<std::string_view>& expressions,
                                std::string_view separator = "\"||\"");
// The same cleaning done here, for the simulated application's replies and for the tests, and
// the texts cleaned so and joined by the separator.
std::string cleanedReplyField(std::string_view text,
                              const std::vector<std::string_view>& separators);
std::string joinedCleanedReplyFields(const std::vector<std::string>& texts,
                                     std::string_view separator,
                                     const std::vector<std::string_view>& separators);

// The handlers (each followed by an empty line) placed before the script's own text.
void prependHandlers(Script& script, const std::vector<std::string>& handlers);

// A script that names Capture One's terms outside its `tell` block: `using terms from
// application id`, each handler (followed by an empty line), then the body lines inside
// `tell application id`; with the argument "bundleIdentifier".
Script usingTermsScript(std::string_view templateName, std::string_view bundleIdentifier,
                        const std::vector<std::string_view>& handlers,
                        const std::vector<std::string>& body);

}  // namespace lumora::detail
