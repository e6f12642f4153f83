/*
 * Compares two sets of camera values by comparison key instead of raw text, so spelling alone does
 * not make a difference. Each function first settles what a value that cannot be compared means
 * for its caller, and only then lets the keys decide. Nothing is stored between calls; the results
 * depend on the arguments alone.
 */
#include "camera/settings/LockFieldStates.h"

#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::lowered;
using camera_detail::removingAll;
using camera_detail::trimmed;

namespace {

// Callers handle the lens before asking.
CameraControlField controlField(FieldKey field) {
    return exposureField(field).value_or(CameraControlField::aperture);
}

// Ignores case and spaces: "Zoom 24-70 mm" and "zoom 24-70mm" both become "zoom24-70mm".
std::string lensKey(std::string_view lens) {
    return removingAll(lowered(trimmed(lens)), " ");
}

bool keysDiffer(const CameraSettings& first, const CameraSettings& second,
                CameraControlField field) {
    return cameraValueComparisonKey(settingValue(first, field), field) !=
           cameraValueComparisonKey(settingValue(second, field), field);
}

}  // namespace

FieldVisualState lockFieldState(FieldKey field, const CameraSettings& live,
                                const std::optional<CameraSettings>& saved) {
    if (!saved) {
        return FieldVisualState::unknown;
    }
    const auto& liveValue = settingValue(live, field);
    const auto& savedValue = settingValue(*saved, field);
    // Comes before the lens branch, so a lens that cannot be used on either side is unknown too
    // and two blanks do not pass as equal.
    if (isUnusableCameraValue(liveValue, field) || isUnusableCameraValue(savedValue, field)) {
        return FieldVisualState::unknown;
    }
    if (field == FieldKey::lens) {
        return lensKey(liveValue) == lensKey(savedValue) ? FieldVisualState::pass
                                                         : FieldVisualState::unknown;
    }
    return keysDiffer(live, *saved, controlField(field)) ? FieldVisualState::fail
                                                         : FieldVisualState::pass;
}

bool liveSettingsMatchSaved(const CameraSettings& verifiedLive, const CameraSettings& saved) {
    for (auto field : exposureFields) {
        const auto& live = settingValue(verifiedLive, field);
        const auto& target = settingValue(saved, field);
        // Must come before the blank test: a zero aperture against a blank one is skipped, not
        // refused. ISO and shutter alone then decide.
        if (field == CameraControlField::aperture &&
            (isZeroAperture(live) || isZeroAperture(target))) {
            continue;
        }
        // Blanks are tested apart from the keys, since two blank values could have equal keys and
        // pass as a match.
        if (isBlankCameraValue(live) || isBlankCameraValue(target) ||
            keysDiffer(verifiedLive, saved, field)) {
            return false;
        }
    }
    return true;
}

// Not the opposite of liveSettingsMatchSaved: with a blank live ISO and all else equal, both
// return false. If every field is skipped, no mismatch is reported.
bool lockTargetMismatch(const CameraSettings& verifiedLive, const CameraSettings& target) {
    for (auto field : exposureFields) {
        const auto& live = settingValue(verifiedLive, field);
        const auto& wanted = settingValue(target, field);
        const bool isAperture = field == CameraControlField::aperture;
        if ((isAperture && (isZeroAperture(live) || isZeroAperture(wanted))) ||
            isBlankCameraValue(live) || isBlankCameraValue(wanted)) {
            continue;
        }
        if (keysDiffer(verifiedLive, target, field)) {
            return true;
        }
    }
    return false;
}

std::vector<CameraControlField> mismatchedCameraFields(const CameraSettings& shot,
                                                       const CameraSettings& target) {
    std::vector<CameraControlField> fields;
    for (auto field : exposureFields) {
        const auto shotKey = cameraValueComparisonKey(settingValue(shot, field), field);
        const auto targetKey = cameraValueComparisonKey(settingValue(target, field), field);
        // Builds the keys itself, as it must also see whether either is none. A shot at ISO 200
        // and 1/60 against a target of 100 and 1/125, with equal apertures, gives ISO and shutter.
        if (shotKey != noCameraValue && targetKey != noCameraValue && shotKey != targetKey) {
            fields.push_back(field);
        }
    }
    return fields;
}

}  // namespace lumora
