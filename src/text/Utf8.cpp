/*
 * Checks, repairs and maps byte strings that may not be well-formed UTF-8, and converts between
 * UTF-8 and UTF-16. The checking, repairing and mapping loops share one decoder, which gives the
 * length of the sequence at an index or 0. They step over a good sequence whole and differ in what
 * they do on 0: stop, substitute or copy the byte. The UTF-16 conversions leave decoding to ICU
 * instead.
 */
#include "text/Utf8.h"

#include "text/detail/IcuStrings.h"

namespace lumora::text {

namespace {

// The length of the well-formed sequence at the index: 0 when the bytes there start none (a
// stray continuation byte, a cut sequence, an overlong form, a surrogate or more than
// U+10FFFF).
std::size_t sequenceLength(std::string_view text, std::size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop below, which reads up to length - 1 bytes past the lead without
    // checking the end again.
    if (index + length > text.size()) {
        return 0;
    }
    for (std::size_t offset = 1; offset < length; ++offset) {
        const auto next = static_cast<unsigned char>(text[index + offset]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by sequence length: the lowest code point that needs that many bytes. C0 AF decodes
    // to 0x2F, below the 0x80 for two bytes, so it is refused as overlong.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t index = 0; index < text.size();) {
        const auto length = sequenceLength(text, index);
        if (length == 0) {
            return false;
        }
        index += length;
    }
    return true;
}

std::string repairedUtf8(std::string_view bytes) {
    std::string repaired;
    repaired.reserve(bytes.size());
    for (std::size_t index = 0; index < bytes.size();) {
        const auto length = sequenceLength(bytes, index);
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            // Moves one byte, not the length the lead announced, so good text after a cut sequence
            // survives: E2 82 41 becomes two U+FFFD and "A".
            ++index;
            continue;
        }
        repaired.append(bytes.substr(index, length));
        index += length;
    }
    return repaired;
}

std::string mappingValidRuns(std::string_view bytes, std::string (*map)(std::string_view)) {
    std::string mapped;
    mapped.reserve(bytes.size());
    std::size_t runStart = 0;
    for (std::size_t index = 0; index < bytes.size();) {
        const auto length = sequenceLength(bytes, index);
        if (length != 0) {
            index += length;
            continue;
        }
        // Between adjacent bad bytes the run is empty, and map is not called for it.
        if (index > runStart) {
            mapped += map(bytes.substr(runStart, index - runStart));
        }
        mapped.push_back(bytes[index]);
        // The next run starts just past the bad byte: "AB", FF, "C" gives map("AB"), FF, map("C").
        runStart = ++index;
    }
    if (runStart < bytes.size()) {
        mapped += map(bytes.substr(runStart));
    }
    return mapped;
}

std::u16string utf16(std::string_view text) {
    const auto unicode = detail::unicode(text);
    // The explicit length keeps embedded NULs and needs no terminator in ICU's buffer.
    return std::u16string(unicode.getBuffer(), std::size_t(unicode.length()));
}

std::string utf8(std::u16string_view text) {
    return detail::utf8(icu::UnicodeString(text.data(), int32_t(text.size())));
}

}  // namespace lumora::text
