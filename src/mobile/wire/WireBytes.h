#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Raw bytes on the wire (a JPEG preview): standard base64 with padding.
struct WireBytes {
    std::string bytes;

    std::string base64() const;
    // Only the standard alphabet in whole padded groups; anything else (white space, the URL
    // alphabet, missing padding, bits left over in the last group) gives no value, so that
    // the bytes read are the only bytes that text can stand for.
    static std::optional<WireBytes> fromBase64(std::string_view text);

    bool operator==(const WireBytes&) const = default;
};

}  // namespace lumora
