/*
 * Converts raw bytes to base64 text and back, three bytes to four characters at a time, through a
 * 24-bit group in the low bits of a 32-bit integer. Both directions share one alphabet, in which a
 * character's position is its six-bit value. Decoding gives up at the first fault and returns no
 * partial bytes.
 */
#include "mobile/wire/WireBytes.h"

#include <array>
#include <cstdint>

namespace lumora {

namespace {

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' too, so padding has to be handled before the lookup.
int sextet(char character) {
    const auto at = alphabet.find(character);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string WireBytes::base64() const {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < 3; ++index) {
            // Shifts even when no byte is left, which keeps the bytes present at the top of the
            // group.
            group <<= 8;
            if (index < count) {
                group |= static_cast<unsigned char>(bytes[at + index]);
            }
        }
        for (std::size_t index = 0; index < 4; ++index) {
            // One byte fills two characters: 0x4D gives "TQ==".
            text.push_back(index <= count ? alphabet[(group >> (18 - 6 * index)) & 0x3f] : '=');
        }
    }
    return text;
}

std::optional<WireBytes> WireBytes::fromBase64(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    WireBytes decoded;
    decoded.bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        std::size_t padding = 0;
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < 4; ++index) {
            const char character = text[at + index];
            if (character == '=' && last && index >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            const int value = sextet(character);
            // Once padding has begun, only '=' may follow, so "TQ=A" fails.
            if (value < 0 || padding > 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // A padded group must not hide bits that no byte holds.
        if ((padding == 1 && (group & 0xff) != 0) || (padding == 2 && (group & 0xffff) != 0)) {
            return std::nullopt;
        }
        for (std::size_t index = 0; index < 3 - padding; ++index) {
            decoded.bytes.push_back(static_cast<char>((group >> (16 - 8 * index)) & 0xff));
        }
    }
    return decoded;
}

}  // namespace lumora
