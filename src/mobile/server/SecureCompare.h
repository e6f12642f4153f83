#pragma once

#include <string>
#include <string_view>

namespace lumora::mobile {

// Equality of secrets (device tokens) in time that depends only on their lengths, so that an
// attacker cannot learn a token byte by byte from response times.
bool secretsEqual(std::string_view left, std::string_view right);

// The SHA-256 of a secret in lower-case hexadecimal: what is kept where the secret itself
// need not be (a folder grant's credential, the key of a stored answer).
std::string secretDigest(std::string_view secret);

}  // namespace lumora::mobile
