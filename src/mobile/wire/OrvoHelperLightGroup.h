/*
 * Carries one row of lighting notes, with power, distance and color temperature as free text, so
 * no number is parsed or checked here.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// One row of a Set's light table. Identity: id. The wire order puts label before type.
struct OrvoHelperLightGroup {
    Uuid id;
    std::string group;
    // The one member a row may lack. The other keys must be there even when their text is empty.
    std::optional<std::string> channel;
    std::string label;
    std::string type;
    std::string modifier;
    std::string power;
    std::string meter;
    std::string distance;
    std::string colorTemperature;

    bool operator==(const OrvoHelperLightGroup&) const = default;
};

// A new member needs an entry here as well: operator== picks it up by itself, this list does not.
inline auto recordFields(std::type_identity<OrvoHelperLightGroup>) {
    using Group = OrvoHelperLightGroup;
    return std::tuple{
        requiredField("id", &Group::id),
        requiredField("group", &Group::group),
        field("channel", &Group::channel),
        requiredField("label", &Group::label),
        requiredField("type", &Group::type),
        requiredField("modifier", &Group::modifier),
        requiredField("power", &Group::power),
        requiredField("meter", &Group::meter),
        requiredField("distance", &Group::distance),
        requiredField("colorTemperature", &Group::colorTemperature),
    };
}

}  // namespace lumora
