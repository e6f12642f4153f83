#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// What a record's header needs to declare its JSON coders: the JSON type (declared, not
// defined) and the enum macro. The coders' bodies include model/StoredJson.h, so that the whole
// JSON library is compiled only where records are encoded or decoded.

namespace lumora {

using Json = nlohmann::json;

namespace detail {
// The JSON side of the enum macro below, out of line so that a header using the macro needs
// only the declared JSON type.
void writeRawValue(Json& target, std::string_view raw);
// The stored text; a value that is not text fails the record.
std::string_view readRawValue(const Json& source, std::string_view typeName);
[[noreturn]] void failUnknownRawValue(std::string_view typeName);
}  // namespace detail

}  // namespace lumora

// Declares toRawValue/fromRawValue and the JSON coders of an enum with text raw values;
// an unknown raw text fails the record that holds it.
#define LUMORA_RAW_VALUE_ENUM(Type, ...)                                                   \
    inline const std::vector<std::pair<Type, std::string_view>>& rawValueTable(Type) {     \
        static const std::vector<std::pair<Type, std::string_view>> table = __VA_ARGS__;   \
        return table;                                                                      \
    }                                                                                      \
    inline std::string_view toRawValue(Type value) {                                       \
        for (const auto& [candidate, raw] : rawValueTable(Type{})) {                       \
            if (candidate == value)                                                        \
                return raw;                                                                \
        }                                                                                  \
        return {};                                                                         \
    }                                                                                      \
    inline std::optional<Type> fromRawValue(Type, std::string_view raw) {                  \
        for (const auto& [candidate, text] : rawValueTable(Type{})) {                      \
            if (text == raw)                                                               \
                return candidate;                                                          \
        }                                                                                  \
        return std::nullopt;                                                               \
    }                                                                                      \
    inline void to_json(::lumora::Json& target, const Type& value) {                       \
        ::lumora::detail::writeRawValue(target, toRawValue(value));                        \
    }                                                                                      \
    inline void from_json(const ::lumora::Json& source, Type& value) {                     \
        auto parsed = fromRawValue(Type{}, ::lumora::detail::readRawValue(source, #Type)); \
        if (!parsed)                                                                       \
            ::lumora::detail::failUnknownRawValue(#Type);                                  \
        value = *parsed;                                                                   \
    }                                                                                      \
    inline const std::vector<std::pair<Type, std::string_view>>& allCases(Type) {          \
        return rawValueTable(Type{});                                                      \
    }
