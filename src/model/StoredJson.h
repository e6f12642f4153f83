#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Date.h"
#include "model/Uuid.h"

// The one JSON form of every stored record. Records get to_json/from_json next to their
// definition and use the field helpers below, so that:
//  - a missing (or null) key keeps the member's default, unless the record requires it;
//  - a present key of the wrong type, an unknown enum text or a bad date fails the record;
//  - absent optionals are left out when writing;
//  - dates are ISO-8601 UTC with whole seconds; slot-keyed maps use decimal text keys.
// Decoding throws inside the coders only; decodeStored turns every failure into no value.

namespace lumora {

using Json = nlohmann::json;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A map keyed by a Set, camera or workspace slot number.
template <typename T>
using SlotMap = std::map<int, T>;

// The decimal integer a slot-map key stands for: optional sign and digits only.
std::optional<int> slotKeyValue(std::string_view key);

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
        if (source.is_null()) {
            value.reset();
        } else {
            value = source.get<T>();
        }
    }
};

template <typename T>
struct adl_serializer<std::map<int, T>> {
    static void to_json(json& target, const std::map<int, T>& map) {
        target = json::object();
        for (const auto& [slot, value] : map) {
            target[std::to_string(slot)] = value;
        }
    }
    // Keys that are not whole decimal integers are dropped.
    static void from_json(const json& source, std::map<int, T>& map) {
        if (!source.is_object()) {
            throw lumora::DecodeError("slot map is not an object");
        }
        map.clear();
        for (const auto& [key, value] : source.items()) {
            if (auto slot = lumora::slotKeyValue(key)) {
                map[*slot] = value.template get<T>();
            }
        }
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

std::optional<Json> parseJson(std::string_view bytes);

template <typename T>
std::optional<T> decodeStored(std::string_view bytes) {
    try {
        auto json = parseJson(bytes);
        if (!json) {
            return std::nullopt;
        }
        return json->get<T>();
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
    member = found->template get<T>();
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
    member = found->template get<T>();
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

}  // namespace lumora

// Declares toRawValue/fromRawValue and the JSON coders of an enum with text raw values;
// an unknown raw text fails the record that holds it.
#define LUMORA_RAW_VALUE_ENUM(Type, ...)                                                 \
    inline const std::vector<std::pair<Type, std::string_view>>& rawValueTable(Type) {   \
        static const std::vector<std::pair<Type, std::string_view>> table = __VA_ARGS__; \
        return table;                                                                    \
    }                                                                                    \
    inline std::string_view toRawValue(Type value) {                                     \
        for (const auto& [candidate, raw] : rawValueTable(Type{})) {                     \
            if (candidate == value)                                                      \
                return raw;                                                              \
        }                                                                                \
        return {};                                                                       \
    }                                                                                    \
    inline std::optional<Type> fromRawValue(Type, std::string_view raw) {                \
        for (const auto& [candidate, text] : rawValueTable(Type{})) {                    \
            if (text == raw)                                                             \
                return candidate;                                                        \
        }                                                                                \
        return std::nullopt;                                                             \
    }                                                                                    \
    inline void to_json(::lumora::Json& target, const Type& value) {                     \
        target = std::string(toRawValue(value));                                         \
    }                                                                                    \
    inline void from_json(const ::lumora::Json& source, Type& value) {                   \
        if (!source.is_string())                                                         \
            throw ::lumora::DecodeError(#Type " is not text");                           \
        auto parsed = fromRawValue(Type{}, source.get_ref<const std::string&>());        \
        if (!parsed)                                                                     \
            throw ::lumora::DecodeError("unknown " #Type);                               \
        value = *parsed;                                                                 \
    }                                                                                    \
    inline const std::vector<std::pair<Type, std::string_view>>& allCases(Type) {        \
        return rawValueTable(Type{});                                                    \
    }
