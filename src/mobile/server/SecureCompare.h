#pragma once

#include <string_view>

namespace lumora::mobile {

// Equality of secrets (device tokens) in time that depends only on their lengths, so that an
// attacker cannot learn a token byte by byte from response times.
bool secretsEqual(std::string_view left, std::string_view right);

}  // namespace lumora::mobile
