#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ScriptExecutor.h"

// The pieces every script template is made of. A template is a function returning a `Script`:
// its name, the values it placed into the text (by name, for the simulated application) and the
// AppleScript text itself, lines joined by linefeeds and indented by four blanks per level.

namespace lumora {

using platform::Script;
using platform::ScriptArgument;
using platform::ScriptArguments;

// A value placed between double quotes in a script: every backslash doubled, then every double
// quote preceded by a backslash. Numbers are inserted as they are.
std::string escapedForAppleScript(std::string_view text);

// The text as an AppleScript string expression: `"<escaped text>"`. A line break is never
// written inside the quotes (indenting the script's lines would change it): a text holding one
// is a parenthesised concatenation of its quoted runs and `linefeed`, `return` or
// `return & linefeed` (for LF, CR and CRLF), as in `("a" & linefeed & "b")`.
std::string appleScriptString(std::string_view text);

// The lines that bind `docRef`: to the document with that identifier (trimmed; the fallback line
// runs when no such document is open), or to the current document when the identifier is
// missing or blank.
std::string documentReferenceScript(const std::optional<std::string>& documentID,
                                    std::string_view fallbackLine);

// `tell application id "<bundle identifier>"`, the first line of every template. A well-formed
// bundle identifier needs no escaping; it is escaped all the same, because the text comes from
// whatever application lists itself under Capture One's name.
std::string tellApplicationLine(std::string_view bundleIdentifier);

// A template addressed to Capture One: the tell line, the body lines (already indented) and
// "end tell", named `templateName` and carrying the bundle identifier as its argument
// "bundleIdentifier".
Script tellApplicationScript(std::string_view templateName, std::string_view bundleIdentifier,
                             std::vector<std::string> bodyLines);

// The lines joined by linefeeds, without a linefeed after the last.
std::string joinedScriptLines(const std::vector<std::string>& lines);

// Every line of a block indented by one more level (four blanks); empty lines stay empty.
std::string indentedScriptLines(std::string_view lines);

}  // namespace lumora
