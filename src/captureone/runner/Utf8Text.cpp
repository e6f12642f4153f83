/*
 * Turns raw bytes into UTF-8 text through one shared sequence check. strictUtf8 gives up at the
 * first bad sequence, while utf8ReplacingInvalid marks it and carries on. Both step by the
 * returned length, so a zero has to be handled before stepping or the loop would never end.
 */
#include "captureone/runner/detail/Utf8Text.h"

#include <cstdint>

namespace lumora::detail {

namespace {

// Length of the valid UTF-8 sequence starting at `index`, or 0 when it is not valid
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t validSequenceLength(std::string_view bytes, std::size_t index) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    const std::uint8_t lead = byte(index);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte only. A lead of 0xED lowers the upper one to 0x9F, so
    // ED A0 80, which would be the surrogate U+D800, is refused.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end on a sequence cut
    // short.
    if (index + length > bytes.size()) {
        return 0;
    }
    if (byte(index + 1) < low || byte(index + 1) > high) {
        return 0;
    }
    for (std::size_t offset = 2; offset < length; ++offset) {
        if ((byte(index + offset) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::optional<std::string> strictUtf8(std::string_view bytes) {
    for (std::size_t index = 0; index < bytes.size();) {
        const std::size_t length = validSequenceLength(bytes, index);
        if (length == 0) {
            return std::nullopt;
        }
        index += length;
    }
    return std::string(bytes);
}

std::string utf8ReplacingInvalid(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t index = 0; index < bytes.size();) {
        const std::size_t length = validSequenceLength(bytes, index);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            // Only one byte is skipped, so the next is tried as a new start: E2 82 41 becomes two
            // replacement characters and "A".
            ++index;
        } else {
            text.append(bytes.substr(index, length));
            index += length;
        }
    }
    return text;
}

}  // namespace lumora::detail
