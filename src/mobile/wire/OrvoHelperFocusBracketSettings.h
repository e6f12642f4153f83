/*
 * Carries the focus bracket's options as one comparable value, with recordFields giving the wire
 * name of each member.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/StoredFields.h"

namespace lumora {

// The focus bracket's options as the apps show and send them.
struct OrvoHelperFocusBracketSettings {
    std::int64_t shots = 0;
    std::int64_t step = 0;
    // Has three states: absent, false and true. Testing the optional itself only asks whether a
    // value is present, so an engaged false passes such a test.
    std::optional<bool> doubleTapStepTwo;
    std::string colorTag;
    bool useNaming = false;
    std::string namingToken;
    std::int64_t counter = 0;
    bool insertBeforeCounter = false;
    bool useTwoDigitCounter = false;
    // Optional in the same way as doubleTapStepTwo; read the value, not just its presence.
    std::optional<bool> openLiveView;
    bool resetFocusWhenComplete = false;

    bool operator==(const OrvoHelperFocusBracketSettings&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFocusBracketSettings>) {
    using Settings = OrvoHelperFocusBracketSettings;
    // The text is the wire name and is independent of the C++ name, so renaming a member must
    // leave the text as it is.
    return std::tuple{
        requiredField("shots", &Settings::shots),
        requiredField("step", &Settings::step),
        field("doubleTapStepTwo", &Settings::doubleTapStepTwo),
        requiredField("colorTag", &Settings::colorTag),
        requiredField("useNaming", &Settings::useNaming),
        requiredField("namingToken", &Settings::namingToken),
        requiredField("counter", &Settings::counter),
        requiredField("insertBeforeCounter", &Settings::insertBeforeCounter),
        requiredField("useTwoDigitCounter", &Settings::useTwoDigitCounter),
        field("openLiveView", &Settings::openLiveView),
        requiredField("resetFocusWhenComplete", &Settings::resetFocusWhenComplete),
    };
}

}  // namespace lumora
