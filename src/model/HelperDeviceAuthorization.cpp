#include "model/HelperDeviceAuthorization.h"

namespace lumora {

void from_json(const Json& json, HelperDeviceAuthorization& authorization) {
    requireField(json, "deviceID", authorization.deviceID);
    requireField(json, "deviceName", authorization.deviceName);
    requireField(json, "platform", authorization.platform);
    requireField(json, "authorizationToken", authorization.authorizationToken);
    requireField(json, "canControl", authorization.canControl);
    requireField(json, "firstSeenAt", authorization.firstSeenAt);
    requireField(json, "lastSeenAt", authorization.lastSeenAt);
}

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
    json = Json::object();
    writeField(json, "deviceID", authorization.deviceID);
    writeField(json, "deviceName", authorization.deviceName);
    writeField(json, "platform", authorization.platform);
    writeField(json, "canControl", authorization.canControl);
    writeField(json, "firstSeenAt", authorization.firstSeenAt);
    writeField(json, "lastSeenAt", authorization.lastSeenAt);
}

void from_json(const Json& json, StoredHelperDeviceAuthorization& authorization) {
    requireField(json, "deviceID", authorization.deviceID);
    requireField(json, "deviceName", authorization.deviceName);
    requireField(json, "platform", authorization.platform);
    requireField(json, "canControl", authorization.canControl);
    requireField(json, "firstSeenAt", authorization.firstSeenAt);
    requireField(json, "lastSeenAt", authorization.lastSeenAt);
}

}  // namespace lumora
