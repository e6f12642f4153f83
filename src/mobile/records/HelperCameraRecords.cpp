/*
 * Turns a camera's link health and settings into what a device shows: a link record, a tether
 * state, and a yes or no on whether the settings drifted. The three functions keep no state and
 * work from their arguments alone. The link record first settles whether the link is lost, because
 * both the quality and the meter word depend on that.
 */
#include "mobile/records/HelperCameraRecords.h"

#include <algorithm>

#include "camera/values/CameraSettingValues.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {

double helperCameraRecordsUnit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

OrvoHelperCameraLinkHealth helperLinkHealth(const CameraConnectionHealth& health) {
    const auto tether = health.tetherState;
    const bool lost = tether == CameraConnectionTetherState::disconnected ||
                      tether == CameraConnectionTetherState::error;
    double quality = 0;
    // A lost link stays at 0 even when old samples remain, so a last sample of 0.9 cannot pass for
    // a live link.
    if (!lost) {
        if (!health.linkSamples.empty()) {
            quality = health.linkSamples.back();
        } else {
            // With no sample yet, 0.92 reads "Stable" below, while 0.48 falls just under 0.5 and
            // reads "Unstable".
            quality = tether == CameraConnectionTetherState::tethered ? 0.92 : 0.48;
        }
    }
    // Held to the range before the meter is chosen, so the word and the number sent always come
    // from the same value.
    quality = helperCameraRecordsUnit(quality);

    std::string meter = "Unstable";
    if (lost) {
        meter = "Disconnected";
    } else if (quality >= 0.82) {
        meter = "Stable";
    } else if (quality >= 0.5) {
        meter = "Watch";
    }

    const auto& samples = health.linkSamples;
    // The size test keeps the iterator from moving before the beginning: 20 samples start at index
    // 2, while 5 samples are all taken.
    const auto first = samples.size() > helperLinkSampleCount
                           ? samples.end() - static_cast<std::ptrdiff_t>(helperLinkSampleCount)
                           : samples.begin();
    std::vector<double> recent;
    std::transform(first, samples.end(), std::back_inserter(recent), helperCameraRecordsUnit);

    return OrvoHelperCameraLinkHealth{
        .connectionType = "wired",
        .tetherState = std::string(toRawValue(tether)),
        .quality = quality,
        .meterText = meter,
        .connectionLabel = (health.wiredLabel ? trimmedNonEmpty(*health.wiredLabel) : std::nullopt)
                               .value_or("Wired"),
        .detailLabel = health.connectionDetailLabel ? trimmedNonEmpty(*health.connectionDetailLabel)
                                                    : std::nullopt,
        .sampleLabel = "STABILITY \u00b7 LAST 3 MIN",
        .normalizedSamples = std::move(recent),
        .dropCount = health.dropCount,
    };
}

CameraConnectionTetherState helperTetherState(HelperConnectionState state) {
    switch (state) {
        case HelperConnectionState::active:
            return CameraConnectionTetherState::tethered;
        case HelperConnectionState::standby:
            return CameraConnectionTetherState::connecting;
        case HelperConnectionState::disconnected:
        case HelperConnectionState::unassigned:
            return CameraConnectionTetherState::disconnected;
    }
    // Reached only by a value outside the enumerators, which then counts as disconnected.
    return CameraConnectionTetherState::disconnected;
}

bool helperSettingsDrift(HelperConnectionState state, const CameraSettings& current,
                         const std::optional<CameraSettings>& saved) {
    if (state != HelperConnectionState::active && state != HelperConnectionState::standby) {
        return false;
    }
    if (!saved || !current.hasExposureValues()) {
        return false;
    }
    // Each row pairs a setting with the field that selects its comparison rule, so a further
    // setting to compare needs only its own row.
    const std::pair<const std::string CameraSettings::*, CameraControlField> fields[] = {
        {&CameraSettings::iso, CameraControlField::iso},
        {&CameraSettings::shutter, CameraControlField::shutter},
        {&CameraSettings::aperture, CameraControlField::aperture},
    };
    return std::any_of(std::begin(fields), std::end(fields), [&](const auto& entry) {
        const auto& [member, field] = entry;
        const auto now = cameraValueComparisonKey(current.*member, field);
        const auto kept = cameraValueComparisonKey((*saved).*member, field);
        // A key of "-" means no value: "-" against "400" is no drift, "200" against "400" is.
        return now != "-" && kept != "-" && now != kept;
    });
}

}  // namespace lumora
