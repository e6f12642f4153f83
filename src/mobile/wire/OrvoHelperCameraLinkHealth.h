/*
 * Holds the link readings of one camera as a plain value and lists its members under their wire
 * names. The struct carries the data and the default equality, while recordFields pairs each text
 * name with a member pointer, so code working on records needs no instance to learn the layout.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/StoredFields.h"

namespace lumora {

// The tether link of a wired camera.
struct OrvoHelperCameraLinkHealth {
    std::string connectionType;
    std::string tetherState;
    // From 0 to 1.
    std::optional<double> quality;
    std::string meterText;
    std::optional<std::string> connectionLabel;
    std::optional<std::string> detailLabel;
    // An absent label and an empty one are different values, also for equality.
    std::optional<std::string> sampleLabel;
    // Oldest first, each from 0 to 1.
    std::optional<std::vector<double>> normalizedSamples;
    std::optional<std::int64_t> dropCount;

    // Compares doubles exactly, so a tiny change in quality or in one sample makes two values
    // unequal.
    bool operator==(const OrvoHelperCameraLinkHealth&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperCameraLinkHealth>) {
    using Health = OrvoHelperCameraLinkHealth;
    return std::tuple{
        requiredField("connectionType", &Health::connectionType),
        requiredField("tetherState", &Health::tetherState),
        field("quality", &Health::quality),
        requiredField("meterText", &Health::meterText),
        field("connectionLabel", &Health::connectionLabel),
        field("detailLabel", &Health::detailLabel),
        field("sampleLabel", &Health::sampleLabel),
        field("normalizedSamples", &Health::normalizedSamples),
        field("dropCount", &Health::dropCount),
    };
}

}  // namespace lumora
