/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character yields one escape per byte: "é" (C3
 * A9) becomes "%C3%A9".
 */
#include "platform/PercentEncoding.h"

namespace lumora::platform {

std::string percentEncoded(std::string_view text, std::string_view alsoKept) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Unsigned, so bytes from 0x80 up stay positive and the shift below gives an index from 0 to
    // 15.
    for (const unsigned char byte : text) {
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~' ||
                                alsoKept.find(static_cast<char>(byte)) != std::string_view::npos;
        // "%" is escaped too unless the caller keeps it, so encoding "%20" again gives "%2520".
        if (unreserved) {
            encoded += static_cast<char>(byte);
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace lumora::platform
