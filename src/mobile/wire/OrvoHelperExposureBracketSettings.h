#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// The exposure bracket's options as the apps show and send them; the texts are the wire
// vocabulary ("ISO", "- > = > +", "Red"), not the options' own values.
struct OrvoHelperExposureBracketSettings {
    std::int64_t shots = 0;
    // In clicks, as stored.
    std::int64_t increment = 0;
    // "ISO" or "Shutter".
    std::string driver;
    // "- > = > +", "= > - > +" or "- > + > =".
    std::string order;
    // A colour-tag name, "None" without one.
    std::string colorTag;
    bool useNaming = false;
    std::string namingToken;
    bool includeIndicator = false;
    bool insertBeforeCounter = false;

    bool operator==(const OrvoHelperExposureBracketSettings&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperExposureBracketSettings>) {
    using Settings = OrvoHelperExposureBracketSettings;
    return std::tuple{
        requiredField("shots", &Settings::shots),
        requiredField("increment", &Settings::increment),
        requiredField("driver", &Settings::driver),
        requiredField("order", &Settings::order),
        requiredField("colorTag", &Settings::colorTag),
        requiredField("useNaming", &Settings::useNaming),
        requiredField("namingToken", &Settings::namingToken),
        requiredField("includeIndicator", &Settings::includeIndicator),
        requiredField("insertBeforeCounter", &Settings::insertBeforeCounter),
    };
}

}  // namespace lumora
