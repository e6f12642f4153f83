#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Replaces every occurrence of each home folder path (the path as given and the one it
// resolves to) with "~": literally and case-sensitively, also where the path only begins a
// longer name.
std::string abbreviatingHome(std::string_view text, const std::vector<std::string>& homePaths);

// Masks the value after a credential word ("password", "token", "apiKey", "Authorization",
// ...) followed by a colon or an equals sign: the word as written, then "=<redacted>". Quotes
// around the word or the value, and a scheme word such as "Bearer" before the value, are
// covered; a scheme word followed by a value masks that value too. Fails only when the
// expression cannot be built; the text must then not leave the machine unmasked.
std::expected<std::string, std::string> redactingCredentials(std::string_view text);

}  // namespace lumora
