/*
 * Converts device records between JSON and two structs, one with the token and one without. A
 * record with its token is only decoded here, while the stored form goes both ways. The functions
 * from and withToken translate between the two, so a token has to be supplied again after a stored
 * record is read.
 */
#include "model/HelperDeviceAuthorization.h"

#include "model/StoredJson.h"

namespace lumora {

const auto helperDeviceAuthorizationFields = std::tuple{
    requiredField("deviceID", &HelperDeviceAuthorization::deviceID),
    requiredField("deviceName", &HelperDeviceAuthorization::deviceName),
    requiredField("platform", &HelperDeviceAuthorization::platform),
    requiredField("authorizationToken", &HelperDeviceAuthorization::authorizationToken),
    requiredField("canControl", &HelperDeviceAuthorization::canControl),
    requiredField("firstSeenAt", &HelperDeviceAuthorization::firstSeenAt),
    requiredField("lastSeenAt", &HelperDeviceAuthorization::lastSeenAt),
};

// Serves both reading and writing. Since each key is required, adding one here makes files written
// before the addition fail to decode.
const auto storedHelperDeviceAuthorizationFields = std::tuple{
    requiredField("deviceID", &StoredHelperDeviceAuthorization::deviceID),
    requiredField("deviceName", &StoredHelperDeviceAuthorization::deviceName),
    requiredField("platform", &StoredHelperDeviceAuthorization::platform),
    requiredField("canControl", &StoredHelperDeviceAuthorization::canControl),
    requiredField("firstSeenAt", &StoredHelperDeviceAuthorization::firstSeenAt),
    requiredField("lastSeenAt", &StoredHelperDeviceAuthorization::lastSeenAt),
};

void from_json(const Json& json, HelperDeviceAuthorization& authorization) {
    authorization = decodedFields(json, helperDeviceAuthorizationFields);
}

// The token is dropped here, so the caller must keep it elsewhere to be able to call withToken
// later.
StoredHelperDeviceAuthorization StoredHelperDeviceAuthorization::from(
    const HelperDeviceAuthorization& authorization) {
    return {
        .deviceID = authorization.deviceID,
        .deviceName = authorization.deviceName,
        .platform = authorization.platform,
        .canControl = authorization.canControl,
        .firstSeenAt = authorization.firstSeenAt,
        .lastSeenAt = authorization.lastSeenAt,
    };
}

HelperDeviceAuthorization StoredHelperDeviceAuthorization::withToken(
    std::string authorizationToken) const {
    // A member left out of this list would silently take its default, so a new field has to be
    // added both here and in from.
    return {
        .deviceID = deviceID,
        .deviceName = deviceName,
        .platform = platform,
        .authorizationToken = std::move(authorizationToken),
        .canControl = canControl,
        .firstSeenAt = firstSeenAt,
        .lastSeenAt = lastSeenAt,
    };
}

void to_json(Json& json, const StoredHelperDeviceAuthorization& authorization) {
    writeFields(json, authorization, storedHelperDeviceAuthorizationFields);
}

void from_json(const Json& json, StoredHelperDeviceAuthorization& authorization) {
    // The assignment happens after decoding has succeeded, so an exception leaves the target as it
    // was.
    authorization = decodedFields(json, storedHelperDeviceAuthorizationFields);
}

}  // namespace lumora
