/*
 * Turns camera texts into comparable values and applies them to whole sets of settings. Single
 * values pass through normalizedCameraValue and then their field's normaliser, and
 * cameraValueComparisonKey strips units and separators from that result. The rules for whole
 * settings loop over exposureFields, reaching each text through settingValue, and treat the lens
 * apart. Nothing is kept between calls, so the caller holds the previous read and the Lock's
 * target.
 */
#include "camera/values/CameraSettingValues.h"

#include "camera/values/ExposureValues.h"
#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::lowered;
using camera_detail::removingAll;
using camera_detail::replacingAll;
using camera_detail::trimmed;

namespace {

// Expects text that normalizedCameraValue has already trimmed and accepted, because the
// normalisers hand most accepted texts back as given. Aperture sits after the switch so that every
// path returns a value; with no default label, a compiler can still warn when a new field is not
// handled.
std::string fieldNormalised(std::string_view value, CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return normalizedISO(value);
        case CameraControlField::shutter:
            return normalizedShutter(value);
        case CameraControlField::aperture:
            break;
    }
    return normalizedAperture(value);
}

// Gives a reference into the request, so assigning through it is what marks the field as set.
std::optional<std::string>& requestValue(CameraControlRequest& request, CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return request.iso;
        case CameraControlField::shutter:
            return request.shutter;
        case CameraControlField::aperture:
            break;
    }
    return request.aperture;
}

}  // namespace

// The reference points into the settings passed in and must not outlive them.
const std::string& settingValue(const CameraSettings& settings, CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return settings.iso;
        case CameraControlField::shutter:
            return settings.shutter;
        case CameraControlField::aperture:
            break;
    }
    return settings.aperture;
}

// as_const selects the const overload; without it this function would call itself without end. The
// cast takes away just the const added here, since the caller's settings are not const.
std::string& settingValue(CameraSettings& settings, CameraControlField field) {
    return const_cast<std::string&>(settingValue(std::as_const(settings), field));
}

const std::string& settingValue(const CameraSettings& settings, FieldKey field) {
    switch (field) {
        case FieldKey::iso:
            return settings.iso;
        case FieldKey::shutter:
            return settings.shutter;
        case FieldKey::aperture:
            return settings.aperture;
        case FieldKey::lens:
            break;
    }
    return settings.lens;
}

std::optional<CameraControlField> exposureField(FieldKey field) {
    switch (field) {
        case FieldKey::iso:
            return CameraControlField::iso;
        case FieldKey::shutter:
            return CameraControlField::shutter;
        case FieldKey::aperture:
            return CameraControlField::aperture;
        case FieldKey::lens:
            break;
    }
    return std::nullopt;
}

std::string_view fieldTitle(FieldKey field) {
    switch (field) {
        case FieldKey::iso:
            return "ISO";
        case FieldKey::shutter:
            return "Shutter";
        case FieldKey::aperture:
            return "Aperture";
        case FieldKey::lens:
            break;
    }
    return "Lens";
}

// Defers to the FieldKey titles so that the wording is kept in one place.
std::string_view fieldTitle(CameraControlField field) {
    switch (field) {
        case CameraControlField::iso:
            return fieldTitle(FieldKey::iso);
        case CameraControlField::shutter:
            return fieldTitle(FieldKey::shutter);
        case CameraControlField::aperture:
            break;
    }
    return fieldTitle(FieldKey::aperture);
}

std::string normalizedCameraFieldValue(std::string_view value, CameraControlField field) {
    const auto general = normalizedCameraValue(value);
    if (general == noCameraValue) {
        return general;
    }
    return fieldNormalised(general, field);
}

std::string cameraValueComparisonKey(std::string_view value, CameraControlField field) {
    const auto normalised = normalizedCameraFieldValue(value, field);
    if (normalised == noCameraValue) {
        return normalised;
    }
    // Blanks go first, so the unit spellings below need no variants with spaces.
    auto key = removingAll(removingAll(lowered(trimmed(normalised)), " "), ",");
    switch (field) {
        case CameraControlField::iso:
            return removingAll(key, "iso");
        case CameraControlField::shutter:
            // Longest spelling first: taking "sec" out earlier would leave "onds" behind. "1/60
            // seconds" becomes "1/60seconds", then "1/60s", and loses its last "s" below to give
            // "1/60".
            key = replacingAll(key, "seconds", "s");
            key = replacingAll(key, "second", "s");
            key = replacingAll(key, "sec.", "s");
            key = removingAll(removingAll(key, "sec"), "\"");
            if (key.size() >= 2 && key.ends_with('s')) {
                key.pop_back();
            }
            return key;
        case CameraControlField::aperture:
            break;
    }
    // The forms with a slash come before the bare letters; removing "f" first would turn "f/5.6"
    // into "/5.6".
    for (std::string_view prefix : {"f/", "\u0192/", "\u0192", "f"}) {
        key = removingAll(key, prefix);
    }
    return key;
}

// Narrower than normalizedCameraValue: "unknown" or "n/a" is not blank here.
bool isBlankCameraValue(std::string_view value) {
    const auto text = trimmed(value);
    return text.empty() || text == noCameraValue;
}

bool isZeroAperture(std::string_view value) {
    const auto general = normalizedCameraValue(value);
    return general != noCameraValue && normalizedAperture(general) == "0";
}

bool isUnusableCameraValue(std::string_view value, FieldKey field) {
    return isBlankCameraValue(value) || (field == FieldKey::aperture && isZeroAperture(value));
}

// Compares the accepted texts, not the Lock's keys, so "ISO 100" and "100" count as different
// here.
bool cameraValuesDiffer(std::string_view first, std::string_view second, CameraControlField field) {
    const auto a = normalizedCameraFieldValue(first, field);
    const auto b = normalizedCameraFieldValue(second, field);
    return a != noCameraValue && b != noCameraValue && a != b;
}

CameraSettings mergedLiveSettings(const CameraSettings& read,
                                  const std::optional<CameraSettings>& previous) {
    if (!previous) {
        return read;
    }
    CameraSettings merged;
    for (auto field : exposureFields) {
        const auto& value = settingValue(read, field);
        settingValue(merged, field) =
            isBlankCameraValue(value) ? settingValue(*previous, field) : value;
    }
    // "0" is not blank, so a zero aperture in the new read is kept, not filled from before. The
    // merged value is tested too because a blank read can inherit a "0" from the previous one.
    if (isZeroAperture(read.aperture) || isZeroAperture(merged.aperture)) {
        merged.lens = std::string(noCameraValue);
    } else {
        merged.lens = isBlankCameraValue(read.lens) ? previous->lens : read.lens;
    }
    return merged;
}

CameraSettings storableCameraSettings(const CameraSettings& settings) {
    const auto request = CameraControlRequest::from(settings);
    CameraSettings stored;
    for (auto field : exposureFields) {
        settingValue(stored, field) = request.normalizedValue(field).value_or("");
    }
    // normalizedCameraValue serves just as a test: a lens text it rejects, such as "n/a" or one
    // containing "|", is stored empty, while an accepted one keeps its original spelling.
    stored.lens = normalizedCameraValue(settings.lens) == noCameraValue ? "" : settings.lens;
    return stored;
}

CameraControlRequest lockCorrectionRequest(const CameraSettings& live,
                                           const CameraSettings& target) {
    CameraControlRequest request;
    for (auto field : exposureFields) {
        // A zero aperture normalises to "0", not to "-", so the key test below would let it
        // through: live "0" against target "5.6" would look like drift.
        if (field == CameraControlField::aperture &&
            (isZeroAperture(live.aperture) || isZeroAperture(target.aperture))) {
            continue;
        }
        const auto liveKey = cameraValueComparisonKey(settingValue(live, field), field);
        const auto targetKey = cameraValueComparisonKey(settingValue(target, field), field);
        if (liveKey == noCameraValue || targetKey == noCameraValue || liveKey == targetKey) {
            continue;
        }
        // Sends the target's own text, not the key: live "400" against target "ISO 800" requests
        // "ISO 800". Fields skipped above stay unset in the request.
        requestValue(request, field) = settingValue(target, field);
    }
    return request;
}

}  // namespace lumora
