#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/WireBytes.h"
#include "mobile/wire/WireError.h"
#include "model/Date.h"
#include "model/StoredJson.h"
#include "model/Uuid.h"

// The one coding of every record of the mobile wire. It differs from the stored form on
// purpose, because the mobile apps read and write it:
//  - compact JSON, one object per message, never a raw line feed (the framing byte);
//  - dates as seconds since 2001-01-01 00:00:00 UTC, raw bytes as padded base64;
//  - every value must have its member's JSON type (a Bool is not a number, a String is not a
//    number), an Int must be a whole number within 64 bits;
//  - a required key that is missing or null fails the record, and with it the whole message;
//    an optional key that is missing or null has no value; unknown keys are ignored;
//  - an absent optional is left out, never written as null;
//  - an integer-keyed map is an object whose keys are the integers in decimal text;
//  - a Double that is not finite cannot be written, so the whole message fails.
// A record lists its fields once, in recordFields (model/StoredFields.h), and both coders walk
// that list.
// Only the .cpp files that code messages include this header; the record headers need only
// model/StoredFields.h.

namespace lumora {

namespace wire_detail {

// Thrown inside the coders only; the message functions below turn it into a WireError.
struct Failure {
    std::string reason;
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsList : std::false_type {};
template <typename T, typename Allocator>
struct IsList<std::vector<T, Allocator>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename Key, typename T, typename Compare, typename Allocator>
struct IsMap<std::map<Key, T, Compare, Allocator>> : std::true_type {};

double secondsSince2001(Date date);
// None when the number is not finite or lies beyond what a Date holds.
std::optional<Date> dateFromSecondsSince2001(double seconds);

// The integer a map key stands for: an optional sign and decimal digits within 64 bits.
std::optional<std::int64_t> integerKey(std::string_view key);

[[noreturn]] void fail(std::string reason);

}  // namespace wire_detail

template <typename T>
concept WireRecord = requires {
    recordFields(std::type_identity<T>{});
};

template <typename T>
concept WireEnum = std::is_enum_v<T> && requires(T value, std::string_view raw) {
    { toRawValue(value) } -> std::convertible_to<std::string_view>;
    { fromRawValue(T{}, raw) } -> std::same_as<std::optional<T>>;
};

template <typename T>
Json toWire(const T& value);
template <typename T>
void fromWire(const Json& source, T& value);

template <typename Record, typename... Members>
Json recordToWire(const Record& record, const std::tuple<StoredField<Record, Members>...>& fields) {
    Json object = Json::object();
    const auto writeOne = [&](const auto& each) {
        const auto& member = record.*each.member;
        if constexpr (wire_detail::IsOptional<std::remove_cvref_t<decltype(member)>>::value) {
            if (member) {
                object[std::string(each.key)] = toWire(*member);
            }
        } else {
            object[std::string(each.key)] = toWire(member);
        }
    };
    std::apply([&](const auto&... each) { (writeOne(each), ...); }, fields);
    return object;
}

template <typename Record, typename... Members>
void recordFromWire(const Json& source, Record& record,
                    const std::tuple<StoredField<Record, Members>...>& fields) {
    if (!source.is_object()) {
        wire_detail::fail("record is not an object");
    }
    const auto readOne = [&](const auto& each) {
        auto& member = record.*each.member;
        const auto found = source.find(each.key);
        if (found == source.end() || found->is_null()) {
            if (each.rule == FieldRule::required) {
                wire_detail::fail("missing key " + std::string(each.key));
            }
            member = {};
            return;
        }
        fromWire(*found, member);
    };
    std::apply([&](const auto&... each) { (readOne(each), ...); }, fields);
}

template <typename T>
Json toWire(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return Json(value);
    } else if constexpr (std::integral<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::floating_point<T>) {
        if (!std::isfinite(value)) {
            wire_detail::fail("a number is not finite");
        }
        return Json(static_cast<double>(value));
    } else if constexpr (std::same_as<T, std::string>) {
        return Json(value);
    } else if constexpr (std::same_as<T, Uuid>) {
        return Json(value.string());
    } else if constexpr (std::same_as<T, Date>) {
        return Json(wire_detail::secondsSince2001(value));
    } else if constexpr (std::same_as<T, WireBytes>) {
        return Json(value.base64());
    } else if constexpr (WireEnum<T>) {
        return Json(std::string(toRawValue(value)));
    } else if constexpr (wire_detail::IsList<T>::value) {
        Json list = Json::array();
        for (const auto& element : value) {
            list.push_back(toWire(element));
        }
        return list;
    } else if constexpr (wire_detail::IsMap<T>::value) {
        Json object = Json::object();
        for (const auto& [key, element] : value) {
            if constexpr (std::integral<typename T::key_type>) {
                object[std::to_string(key)] = toWire(element);
            } else {
                static_assert(std::same_as<typename T::key_type, std::string>);
                object[key] = toWire(element);
            }
        }
        return object;
    } else if constexpr (WireRecord<T>) {
        return recordToWire(value, recordFields(std::type_identity<T>{}));
    } else {
        static_assert(!sizeof(T), "no wire form for this type");
    }
}

template <typename T>
void fromWire(const Json& source, T& value) {
    using wire_detail::fail;
    if constexpr (std::same_as<T, bool>) {
        if (!source.is_boolean()) {
            fail("not a Bool");
        }
        value = source.get<bool>();
    } else if constexpr (std::integral<T>) {
        const auto whole = integerValue<T>(source);
        if (!whole) {
            fail("not an Int");
        }
        value = *whole;
    } else if constexpr (std::floating_point<T>) {
        // A number beyond a Double reads as infinity, which could not be written back.
        if (!source.is_number() || !std::isfinite(source.get<double>())) {
            fail("not a finite number");
        }
        value = source.get<T>();
    } else if constexpr (std::same_as<T, std::string>) {
        if (!source.is_string()) {
            fail("not a String");
        }
        value = source.get<std::string>();
    } else if constexpr (std::same_as<T, Uuid>) {
        if (!source.is_string()) {
            fail("UUID is not text");
        }
        const auto parsed = Uuid::parse(source.get_ref<const std::string&>());
        if (!parsed) {
            fail("not a UUID");
        }
        value = *parsed;
    } else if constexpr (std::same_as<T, Date>) {
        if (!source.is_number()) {
            fail("date is not a number");
        }
        const auto date = wire_detail::dateFromSecondsSince2001(source.get<double>());
        if (!date) {
            fail("date out of range");
        }
        value = *date;
    } else if constexpr (std::same_as<T, WireBytes>) {
        if (!source.is_string()) {
            fail("bytes are not text");
        }
        auto bytes = WireBytes::fromBase64(source.get_ref<const std::string&>());
        if (!bytes) {
            fail("bytes are not base64");
        }
        value = std::move(*bytes);
    } else if constexpr (WireEnum<T>) {
        if (!source.is_string()) {
            fail("enumeration is not text");
        }
        const auto parsed = fromRawValue(T{}, source.get_ref<const std::string&>());
        if (!parsed) {
            fail("unknown enumeration text");
        }
        value = *parsed;
    } else if constexpr (wire_detail::IsOptional<T>::value) {
        if (source.is_null()) {
            value.reset();
            return;
        }
        typename T::value_type decoded{};
        fromWire(source, decoded);
        value = std::move(decoded);
    } else if constexpr (wire_detail::IsList<T>::value) {
        if (!source.is_array()) {
            fail("list is not an array");
        }
        T decoded;
        decoded.reserve(source.size());
        for (const auto& element : source) {
            typename T::value_type item{};
            fromWire(element, item);
            decoded.push_back(std::move(item));
        }
        value = std::move(decoded);
    } else if constexpr (wire_detail::IsMap<T>::value) {
        using Key = typename T::key_type;
        if (!source.is_object()) {
            fail("map is not an object");
        }
        T decoded;
        for (const auto& [key, element] : source.items()) {
            typename T::mapped_type item{};
            fromWire(element, item);
            if constexpr (std::integral<Key>) {
                const auto number = wire_detail::integerKey(key);
                if (!number || !std::in_range<Key>(*number)) {
                    fail("map key is not an Int");
                }
                decoded.insert_or_assign(static_cast<Key>(*number), std::move(item));
            } else {
                static_assert(std::same_as<Key, std::string>);
                decoded.insert_or_assign(key, std::move(item));
            }
        }
        value = std::move(decoded);
    } else if constexpr (WireRecord<T>) {
        T decoded{};
        recordFromWire(source, decoded, recordFields(std::type_identity<T>{}));
        value = std::move(decoded);
    } else {
        static_assert(!sizeof(T), "no wire form for this type");
    }
}

namespace wire_detail {
// The message text of a JSON value: compact, UTF-8, control characters escaped.
std::string compactText(const Json& json);
// The parsed message, or the reason it is not JSON or nests deeper than the coders go.
std::expected<Json, WireError> parsedMessage(std::string_view bytes);
}  // namespace wire_detail

// One message of the wire, without the line feed that ends it on a connection.
template <WireRecord Record>
std::expected<std::string, WireError> encodeWireMessage(const Record& record) {
    try {
        return wire_detail::compactText(toWire(record));
    } catch (const wire_detail::Failure& failure) {
        return std::unexpected(WireError{failure.reason});
    }
}

template <WireRecord Record>
std::expected<Record, WireError> decodeWireMessage(std::string_view bytes) {
    auto json = wire_detail::parsedMessage(bytes);
    if (!json) {
        return std::unexpected(json.error());
    }
    try {
        Record decoded{};
        fromWire(*json, decoded);
        return decoded;
    } catch (const wire_detail::Failure& failure) {
        return std::unexpected(WireError{failure.reason});
    }
}

}  // namespace lumora
