/*
 * Turns JSON trees into stored text and back, and reads slot keys and raw text values for the
 * record coders. Malformed JSON and keys that are not decimal numbers come back as no value, an
 * oversized key as an error value, while the detail helpers throw.
 */
#include "model/StoredJson.h"

#include <cctype>
#include <charconv>

#include "platform/JsonNesting.h"

namespace lumora {

std::expected<std::optional<SlotKey>, DecodeError> slotKeyValue(std::string_view key) {
    std::string_view digits = key;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char character : digits) {
        if (!std::isdigit(static_cast<unsigned char>(character))) {
            return std::nullopt;
        }
    }
    SlotKey value = 0;
    // from_chars takes a leading minus but no plus, so the plus is skipped: "+007" gives 7.
    const char* begin = key.data() + (key.front() == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(begin, key.data() + key.size(), value);
    // Only digits are left here, so this means overflow, as with 9223372036854775808.
    if (error != std::errc{} || end != key.data() + key.size()) {
        return std::unexpected(DecodeError("slot key " + std::string(key) + " beyond 64 bits"));
    }
    return value;
}

namespace detail {

void writeRawValue(Json& target, std::string_view raw) {
    target = std::string(raw);
}

std::string_view readRawValue(const Json& source, std::string_view typeName) {
    if (!source.is_string()) {
        throw DecodeError(std::string(typeName) + " is not text");
    }
    // The view points into source, which must outlive it.
    return source.get_ref<const std::string&>();
}

void failUnknownRawValue(std::string_view typeName) {
    throw DecodeError("unknown " + std::string(typeName));
}

}  // namespace detail

// Invalid UTF-8 is written as U+FFFD instead of making dump throw.
std::string encodeStored(const Json& json) {
    // nlohmann objects keep their members in key order, so sorting comes for free.
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parseJson(std::string_view bytes) {
    if (!platform::jsonNestsWithin(bytes, storedJsonDepthLimit)) {
        return std::nullopt;
    }
    auto json = Json::parse(bytes, nullptr, false);
    if (json.is_discarded()) {
        return std::nullopt;
    }
    return json;
}

}  // namespace lumora
