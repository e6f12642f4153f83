#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// The plate capture's options as the apps show and send them.
struct OrvoHelperPlateSettings {
    std::int64_t count = 0;
    bool useNaming = false;
    // "prefix" or "suffix".
    std::string affixPosition;
    // The plate text exactly as stored.
    std::string token;
    std::string colorTag;
    bool insertBeforeCounter = false;

    bool operator==(const OrvoHelperPlateSettings&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperPlateSettings>) {
    using Settings = OrvoHelperPlateSettings;
    return std::tuple{
        requiredField("count", &Settings::count),
        requiredField("useNaming", &Settings::useNaming),
        requiredField("affixPosition", &Settings::affixPosition),
        requiredField("token", &Settings::token),
        requiredField("colorTag", &Settings::colorTag),
        requiredField("insertBeforeCounter", &Settings::insertBeforeCounter),
    };
}

}  // namespace lumora
