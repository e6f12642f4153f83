#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <expected>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "model/Date.h"
#include "model/JsonFwd.h"
#include "model/SlotMap.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"
#include "platform/JsonNesting.h"

// The one JSON form of every stored record. Records get to_json/from_json next to their
// definition and use the field helpers below, so that:
//  - a missing (or null) key keeps the member's default, unless the record requires it;
//  - a present key of the wrong type, an unknown enum text, a bad date or a number that is not
//    an integer of its member's range fails the record;
//  - absent optionals are left out when writing;
//  - dates are ISO-8601 UTC with whole seconds; slot-keyed maps use decimal text keys.
// Decoding throws inside the coders only; decodeStored turns every failure into no value.

namespace lumora {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The decimal integer a slot-map key stands for: optional sign and digits only, leading zeros
// allowed. Text of another form stands for no slot (its entry is dropped); a decimal key beyond
// 64 bits is an error, so that the map is kept aside instead of losing that entry unseen.
std::expected<std::optional<SlotKey>, DecodeError> slotKeyValue(std::string_view key);

// The integer a JSON number stands for when it is a whole number within T's range. Any other
// value (1e300, 2.5, 3000000000 for an int, an unsigned number above the signed maximum, text,
// a boolean) is none: converting it would give a number nobody stored.
template <std::integral T>
std::optional<T> integerValue(const Json& source) {
    std::int64_t whole = 0;
    if (source.is_number_unsigned()) {
        const auto value = source.get<std::uint64_t>();
        return std::in_range<T>(value) ? std::optional<T>(static_cast<T>(value)) : std::nullopt;
    }
    if (source.is_number_integer()) {
        whole = source.get<std::int64_t>();
    } else if (source.is_number_float()) {
        const double value = source.get<double>();
        // Both bounds are exact doubles; every whole double between them converts exactly.
        if (!(value >= -0x1p63 && value < 0x1p63) || std::trunc(value) != value) {
            return std::nullopt;
        }
        whole = static_cast<std::int64_t>(value);
    } else {
        return std::nullopt;
    }
    return std::in_range<T>(whole) ? std::optional<T>(static_cast<T>(whole)) : std::nullopt;
}

// Reads a stored JSON value into value. Integers anywhere inside it (members, list elements,
// map values, slot keys) must fit their type, or the whole value fails to decode.
template <typename T>
void decodeJson(const Json& source, T& value);
template <typename T>
void decodeJson(const Json& source, std::optional<T>& value);
template <typename T, typename Allocator>
void decodeJson(const Json& source, std::vector<T, Allocator>& list);
template <typename T, typename Compare, typename Allocator>
void decodeJson(const Json& source, std::set<T, Compare, Allocator>& set);
template <typename Key, typename T, typename Compare, typename Allocator>
void decodeJson(const Json& source, std::map<Key, T, Compare, Allocator>& map);

template <typename T>
void decodeJson(const Json& source, T& value) {
    if constexpr (std::integral<T> && !std::same_as<T, bool>) {
        auto whole = integerValue<T>(source);
        if (!whole) {
            throw DecodeError("not an integer of the field's range");
        }
        value = *whole;
    } else {
        value = source.template get<T>();
    }
}

template <typename T>
void decodeJson(const Json& source, std::optional<T>& value) {
    if (source.is_null()) {
        value.reset();
        return;
    }
    T decoded{};
    decodeJson(source, decoded);
    value = std::move(decoded);
}

template <typename T, typename Allocator>
void decodeJson(const Json& source, std::vector<T, Allocator>& list) {
    if (!source.is_array()) {
        throw DecodeError("list is not an array");
    }
    std::vector<T, Allocator> decoded;
    decoded.reserve(source.size());
    for (const auto& element : source) {
        T item{};
        decodeJson(element, item);
        decoded.push_back(std::move(item));
    }
    list = std::move(decoded);
}

template <typename T, typename Compare, typename Allocator>
void decodeJson(const Json& source, std::set<T, Compare, Allocator>& set) {
    if (!source.is_array()) {
        throw DecodeError("set is not an array");
    }
    std::set<T, Compare, Allocator> decoded;
    for (const auto& element : source) {
        T item{};
        decodeJson(element, item);
        decoded.insert(std::move(item));
    }
    set = std::move(decoded);
}

// Integer keys are slot keys; text keys are kept as stored.
template <typename Key, typename T, typename Compare, typename Allocator>
void decodeJson(const Json& source, std::map<Key, T, Compare, Allocator>& map) {
    static_assert(std::integral<Key> || std::same_as<Key, std::string>);
    if (!source.is_object()) {
        throw DecodeError("map is not an object");
    }
    std::map<Key, T, Compare, Allocator> decoded;
    for (const auto& [key, element] : source.items()) {
        T item{};
        if constexpr (std::integral<Key>) {
            auto slot = slotKeyValue(key);
            if (!slot) {
                throw slot.error();
            }
            if (!*slot) {
                continue;
            }
            if (!std::in_range<Key>(**slot)) {
                throw DecodeError("slot key " + key + " out of range");
            }
            decodeJson(element, item);
            decoded.insert_or_assign(static_cast<Key>(**slot), std::move(item));
        } else {
            decodeJson(element, item);
            decoded.insert_or_assign(key, std::move(item));
        }
    }
    map = std::move(decoded);
}

}  // namespace lumora

namespace nlohmann {

template <>
struct adl_serializer<lumora::Date> {
    static void to_json(json& target, const lumora::Date& date) {
        target = lumora::iso8601String(date);
    }
    static void from_json(const json& source, lumora::Date& date) {
        if (!source.is_string()) {
            throw lumora::DecodeError("date is not text");
        }
        auto parsed = lumora::parseIso8601(source.get_ref<const std::string&>());
        if (!parsed) {
            throw lumora::DecodeError("date is not an ISO-8601 date-time");
        }
        date = *parsed;
    }
};

template <>
struct adl_serializer<lumora::Uuid> {
    static void to_json(json& target, const lumora::Uuid& uuid) { target = uuid.string(); }
    static void from_json(const json& source, lumora::Uuid& uuid) {
        if (!source.is_string()) {
            throw lumora::DecodeError("identifier is not text");
        }
        auto parsed = lumora::Uuid::parse(source.get_ref<const std::string&>());
        if (!parsed) {
            throw lumora::DecodeError("identifier is not a UUID");
        }
        uuid = *parsed;
    }
};

template <typename T>
struct adl_serializer<std::optional<T>> {
    static void to_json(json& target, const std::optional<T>& value) {
        if (value) {
            target = *value;
        } else {
            target = nullptr;
        }
    }
    static void from_json(const json& source, std::optional<T>& value) {
        lumora::decodeJson(source, value);
    }
};

template <std::integral Key, typename T>
struct adl_serializer<std::map<Key, T>> {
    static void to_json(json& target, const std::map<Key, T>& map) {
        target = json::object();
        for (const auto& [slot, value] : map) {
            target[std::to_string(slot)] = value;
        }
    }
    // Keys that are not whole decimal integers are dropped.
    static void from_json(const json& source, std::map<Key, T>& map) {
        lumora::decodeJson(source, map);
    }
};

}  // namespace nlohmann

namespace lumora {

// Pretty-printed with sorted keys; the same record always gives the same bytes.
std::string encodeStored(const Json& json);

template <typename T>
std::string encodeStoredValue(const T& value) {
    return encodeStored(Json(value));
}

using platform::storedJsonDepthLimit;

// No value for bytes that are not JSON or nest deeper than storedJsonDepthLimit.
std::optional<Json> parseJson(std::string_view bytes);

template <typename T>
std::optional<T> decodeStored(std::string_view bytes) {
    try {
        auto json = parseJson(bytes);
        if (!json) {
            return std::nullopt;
        }
        T decoded{};
        decodeJson(*json, decoded);
        return decoded;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads key into member when present and not null; keeps the member's default otherwise.
template <typename T>
void readField(const Json& object, std::string_view key, T& member) {
    if (!object.is_object()) {
        throw DecodeError("record is not an object");
    }
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return;
    }
    decodeJson(*found, member);
}

// Reads a key the record cannot do without; a missing one fails the record.
template <typename T>
void requireField(const Json& object, std::string_view key, T& member) {
    if (!object.is_object()) {
        throw DecodeError("record is not an object");
    }
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        throw DecodeError("missing key " + std::string(key));
    }
    decodeJson(*found, member);
}

// Writes key, leaving absent optionals out.
template <typename T>
void writeField(Json& object, std::string_view key, const T& member) {
    object[std::string(key)] = member;
}

template <typename T>
void writeField(Json& object, std::string_view key, const std::optional<T>& member) {
    if (member) {
        object[std::string(key)] = *member;
    }
}

// Writes every field of the table into a new object.
template <typename Record, typename... Members>
void writeFields(Json& json, const Record& record,
                 const std::tuple<StoredField<Record, Members>...>& fields) {
    json = Json::object();
    std::apply([&](const auto&... each) { (writeField(json, each.key, record.*each.member), ...); },
               fields);
}

// Reads every field of the table into record, in table order, over the values it holds.
template <typename Record, typename... Members>
void readFields(const Json& json, Record& record,
                const std::tuple<StoredField<Record, Members>...>& fields) {
    const auto readOne = [&](const auto& each) {
        auto& member = record.*each.member;
        switch (each.rule) {
            case FieldRule::optional:
                readField(json, each.key, member);
                break;
            case FieldRule::required:
                requireField(json, each.key, member);
                break;
            case FieldRule::writtenOnly:
                return;
        }
        if (each.afterReading) {
            each.afterReading(member);
        }
    };
    std::apply([&](const auto&... each) { (readOne(each), ...); }, fields);
}

// A record of its defaults with every field of the table read into it.
template <typename Record, typename... Members>
Record decodedFields(const Json& json, const std::tuple<StoredField<Record, Members>...>& fields) {
    Record decoded;
    readFields(json, decoded, fields);
    return decoded;
}

}  // namespace lumora
