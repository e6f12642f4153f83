#include "mobile/server/SecureCompare.h"

#include <openssl/crypto.h>

namespace lumora::mobile {

bool secretsEqual(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace lumora::mobile
