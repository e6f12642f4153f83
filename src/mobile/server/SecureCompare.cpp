/*
 * Compares secrets and turns them into hex digests, both through OpenSSL.
 */
#include "mobile/server/SecureCompare.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace lumora::mobile {

bool secretsEqual(std::string_view left, std::string_view right) {
    // The size test must come first, since CRYPTO_memcmp reads left.size() bytes from both sides.
    return left.size() == right.size() &&
           CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string secretDigest(std::string_view secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
    std::string text;
    for (const unsigned char byte : digest) {
        // Two padded digits per byte, so 10 gives "0a" and the text has 64 characters.
        text += fmt::format("{:02x}", byte);
    }
    return text;
}

}  // namespace lumora::mobile
