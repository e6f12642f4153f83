/*
 * Brings requested exposure values into a canonical form, compares them with what the camera reads
 * back and words the outcome. normalizedRequestValue decides whether a value is usable;
 * requestedFields rests on it, and both the comparison and the failure message take their fields
 * from there, so an unusable value is neither compared nor reported. Previous and current values
 * are compared in the normalised form, while requested and read-back values go through the looser
 * readBackComparisonKey.
 */
#include "camera/values/CameraControlRequest.h"

#include <algorithm>

#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "camera/values/detail/ValueText.h"

namespace lumora {

using camera_detail::lowered;
using camera_detail::removingAll;

namespace {

constexpr std::string_view notAppliedMessage =
    "Camera settings not applied. Release the shutter and try again.";
constexpr std::string_view apertureNotAppliedMessage =
    "Aperture not applied. Check the lens aperture ring.";
constexpr std::string_view notVerifiedMessage = "Camera settings could not be verified.";
// Compared as a whole string with the failure reason in applyFailureMessage. If the two wordings
// drift apart, the raw reason is shown in place of the advice about the aperture ring.
constexpr std::string_view apertureFailureReason = "Capture One failed to apply Aperture";

bool contains(const std::vector<CameraControlField>& fields, CameraControlField field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

}  // namespace

std::optional<std::string> normalizedRequestValue(std::string_view value,
                                                  CameraControlField field) {
    auto normalised = normalizedCameraFieldValue(value, field);
    // The "0" test runs on the normalised text and for the aperture only; an ISO or shutter of "0"
    // is not turned away here.
    if (normalised == noCameraValue ||
        (field == CameraControlField::aperture && normalised == "0")) {
        return std::nullopt;
    }
    return normalised;
}

CameraControlRequest singleValueRequest(CameraControlField field, std::string value) {
    CameraControlRequest request;
    switch (field) {
        case CameraControlField::iso:
            request.iso = std::move(value);
            break;
        case CameraControlField::shutter:
            request.shutter = std::move(value);
            break;
        case CameraControlField::aperture:
            request.aperture = std::move(value);
            break;
    }
    return request;
}

CameraControlRequest CameraControlRequest::from(const CameraSettings& settings) {
    return {.iso = settings.iso, .shutter = settings.shutter, .aperture = settings.aperture};
}

// Returns a reference into this request, so it must not outlive the request. The aperture case
// leaves the switch so that the function ends in a return on every path.
const std::optional<std::string>& CameraControlRequest::value(CameraControlField field) const {
    switch (field) {
        case CameraControlField::iso:
            return iso;
        case CameraControlField::shutter:
            return shutter;
        case CameraControlField::aperture:
            break;
    }
    return aperture;
}

std::optional<std::string> CameraControlRequest::normalizedValue(CameraControlField field) const {
    const auto& requested = value(field);
    if (!requested) {
        return std::nullopt;
    }
    return normalizedRequestValue(*requested, field);
}

std::vector<CameraControlField> CameraControlRequest::requestedFields() const {
    std::vector<CameraControlField> fields;
    for (auto field : exposureFields) {
        // Asks for the normalised value and not just for a present one, so an aperture of "0" is
        // set in the request but not listed.
        if (normalizedValue(field)) {
            fields.push_back(field);
        }
    }
    return fields;
}

bool CameraControlApplyResult::isVerified() const {
    // An empty mismatch list is not proof enough: a request without usable fields gives one even
    // when nothing was read back. Hence the separate demand for settings.
    return !failureReason && mismatchedFields.empty() && verifiedSettings.has_value();
}

std::optional<std::string> CameraControlApplyResult::applyFailureMessage(
    const std::optional<CameraSettings>& previousSettings) const {
    if (isVerified()) {
        return std::nullopt;
    }
    // Absent both when no previous settings are known and when the previous value is not usable.
    const auto previousValue = [&](CameraControlField field) -> std::optional<std::string> {
        if (!previousSettings) {
            return std::nullopt;
        }
        return normalizedRequestValue(settingValue(*previousSettings, field), field);
    };

    std::vector<CameraControlField> changedFields;
    for (auto field : request.requestedFields()) {
        // Only real changes count. With ISO going from 100 to 400 and the shutter requested at the
        // value it already has, the list holds the ISO alone. Without previous settings every
        // requested field counts as changed.
        if (previousValue(field) != request.normalizedValue(field)) {
            changedFields.push_back(field);
        }
    }
    // Several changes of which none reached the camera: the camera still reads its previous
    // values, which is what a held shutter release does.
    const bool noChangeTook =
        changedFields.size() >= 2 && previousSettings &&
        std::all_of(changedFields.begin(), changedFields.end(), [&](CameraControlField field) {
            const auto previous = previousValue(field);
            if (!previous || !contains(mismatchedFields, field) || !verifiedSettings) {
                return false;
            }
            const auto verified =
                normalizedRequestValue(settingValue(*verifiedSettings, field), field);
            return verified && *verified == *previous;
        });
    // Tested first, so this message wins over a failure reason and over the aperture advice.
    if (noChangeTook) {
        return std::string(notAppliedMessage);
    }

    // Holds only when the aperture is the sole mismatch. A usable aperture in the read-back leads
    // to the ring advice whatever the failure reason says; without one, the reason decides.
    if (mismatchedFields == std::vector{CameraControlField::aperture}) {
        if (verifiedSettings &&
            normalizedRequestValue(verifiedSettings->aperture, CameraControlField::aperture)) {
            return std::string(apertureNotAppliedMessage);
        }
        if (!failureReason) {
            return std::string(notVerifiedMessage);
        }
        if (*failureReason == apertureFailureReason) {
            return std::string(apertureNotAppliedMessage);
        }
        return failureReason;
    }
    return failureReason.value_or(std::string(notVerifiedMessage));
}

std::string readBackComparisonKey(std::string_view value, CameraControlField field) {
    // Blanks go before the unit is cut, so a unit is found however it is spaced.
    auto key = removingAll(lowered(normalizedCameraFieldValue(value, field)), " ");
    switch (field) {
        case CameraControlField::iso:
            break;
        case CameraControlField::shutter:
            // "sec" must go before the single "s": "2secs" becomes "2s" and then "2". The size
            // check keeps a text that is nothing but "s" from becoming empty.
            key = removingAll(removingAll(key, "sec"), "\"");
            if (key.size() > 1 && key.ends_with('s')) {
                key.pop_back();
            }
            break;
        case CameraControlField::aperture:
            // "f/" is removed before "f"; the other way round "f/5.6" would keep its slash and
            // become "/5.6".
            key = removingAll(removingAll(key, "f/"), "f");
            break;
    }
    return key;
}

std::vector<CameraControlField> mismatchedFields(const CameraControlRequest& request,
                                                 const std::optional<CameraSettings>& readBack) {
    const auto requested = request.requestedFields();
    if (!readBack) {
        return requested;
    }
    std::vector<CameraControlField> mismatched;
    for (auto field : requested) {
        // The dereference relies on requestedFields listing only fields for which normalizedValue
        // gives a value.
        const auto wanted = readBackComparisonKey(*request.normalizedValue(field), field);
        const auto observed = readBackComparisonKey(settingValue(*readBack, field), field);
        if (wanted != observed) {
            mismatched.push_back(field);
        }
    }
    return mismatched;
}

}  // namespace lumora
