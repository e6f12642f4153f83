#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraSettings.h"

// A change of a camera's exposure settings and what came of it. Neither record is stored.
namespace lumora {

// The value a text stands for as a field of a request: normalised, and absent when it is no
// usable value (for the aperture also when it is "0", an aperture that cannot be set).
std::optional<std::string> normalizedRequestValue(std::string_view value, CameraControlField field);

// The values to set; an absent value leaves that field as it is.
struct CameraControlRequest {
    std::optional<std::string> iso;
    std::optional<std::string> shutter;
    std::optional<std::string> aperture;

    // The ISO, shutter and aperture of the settings; the lens is never set.
    static CameraControlRequest from(const CameraSettings& settings);

    const std::optional<std::string>& value(CameraControlField field) const;
    // The requested value of the field in canonical form; absent when not usable.
    std::optional<std::string> normalizedValue(CameraControlField field) const;
    // The fields, in ISO, shutter, aperture order, with a usable value. A request without any
    // has nothing to apply.
    std::vector<CameraControlField> requestedFields() const;

    bool operator==(const CameraControlRequest&) const = default;
};

// A request that sets one field to the value exactly as given.
CameraControlRequest singleValueRequest(CameraControlField field, std::string value);

// The outcome of sending a request.
struct CameraControlApplyResult {
    CameraControlRequest request;
    // Read back after the write; absent when no read-back succeeded.
    std::optional<CameraSettings> verifiedSettings;
    // The requested fields whose read-back value differs from the requested one.
    std::vector<CameraControlField> mismatchedFields;
    // Such as "Capture One failed to apply Aperture".
    std::optional<std::string> failureReason;

    // No failure, no mismatch, and settings were read back.
    bool isVerified() const;
    // The message the strip shows for a failed or unverified apply; absent when verified.
    // The previous settings were read just before the request was sent; they tell a camera
    // that took none of several changes (its shutter held) from one that refused a field.
    std::optional<std::string> applyFailureMessage(
        const std::optional<CameraSettings>& previousSettings) const;

    bool operator==(const CameraControlApplyResult&) const = default;
};

// The key under which a requested and a read-back value compare: case, blanks, "sec" and the
// f-number prefix do not count, so "1/125 sec" matches "1/125" and "f/5.6" matches "5.6".
// "-" for no usable value.
std::string readBackComparisonKey(std::string_view value, CameraControlField field);

// The requested fields whose read-back value does not match; every requested field when
// nothing was read back. A read-back of "-" never matches a requested value.
std::vector<CameraControlField> mismatchedFields(const CameraControlRequest& request,
                                                 const std::optional<CameraSettings>& readBack);

}  // namespace lumora
