/*
 * Makes, reads and writes 16-byte identifiers. Random ones get their version and variant bits set,
 * while parsing accepts any bits there, all zeros included. Parsing takes either letter case and
 * writing gives upper case, so a text read and written again can change in case only.
 */
#include "model/Uuid.h"

#include <openssl/rand.h>

#include <algorithm>
#include <random>

namespace lumora {

Uuid Uuid::random() {
    Uuid uuid;
    // RAND_bytes returns 1 on success; after any other result every byte is drawn again from
    // random_device.
    if (RAND_bytes(uuid.bytes_.data(), static_cast<int>(uuid.bytes_.size())) != 1) {
        std::random_device device;
        for (auto& byte : uuid.bytes_) {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    // Byte 6 keeps its low four bits and byte 8 its low six: 0xAB becomes 0x4B, 0xFF becomes 0xBF.
    uuid.bytes_[6] = static_cast<std::uint8_t>((uuid.bytes_[6] & 0x0F) | 0x40);
    uuid.bytes_[8] = static_cast<std::uint8_t>((uuid.bytes_[8] & 0x3F) | 0x80);
    return uuid;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    // Exactly 8-4-4-4-12 hex digits: a hyphen anywhere else, or a character that is neither,
    // refuses the whole text, so that no two different texts read as one identifier.
    if (text.size() != 36) {
        return std::nullopt;
    }
    Uuid uuid;
    std::size_t byteIndex = 0;
    // The first digit of a pair waits here for the second; -1 means none is waiting.
    int high = -1;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        const bool hyphenPosition = index == 8 || index == 13 || index == 18 || index == 23;
        if (hyphenPosition) {
            if (character != '-') {
                return std::nullopt;
            }
            continue;
        }
        int value;
        if (character >= '0' && character <= '9') {
            value = character - '0';
        } else if (character >= 'a' && character <= 'f') {
            value = character - 'a' + 10;
        } else if (character >= 'A' && character <= 'F') {
            value = character - 'A' + 10;
        } else {
            return std::nullopt;
        }
        if (high < 0) {
            high = value;
        } else {
            // "3f" gives 3 * 16 + 15 = 63. The 32 digits fill exactly 16 bytes, so byteIndex stays
            // in range.
            uuid.bytes_[byteIndex++] = static_cast<std::uint8_t>(high * 16 + value);
            high = -1;
        }
    }
    return uuid;
}

std::string Uuid::string() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
        // Hyphens before these bytes land at text positions 8, 13, 18 and 23, where parse expects
        // them.
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text.push_back('-');
        }
        text.push_back(digits[bytes_[index] >> 4]);
        text.push_back(digits[bytes_[index] & 0x0F]);
    }
    return text;
}

bool Uuid::isNil() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](auto byte) { return byte == 0; });
}

}  // namespace lumora
