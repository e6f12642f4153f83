#pragma once

#include <string>

#include "model/Date.h"
#include "model/JsonFwd.h"

namespace lumora {

// One approved mobile device, with the credential it shares with this computer.
struct HelperDeviceAuthorization {
    std::string deviceID;
    std::string deviceName;
    std::string platform;
    std::string authorizationToken;
    bool canControl = false;
    Date firstSeenAt{};
    Date lastSeenAt{};

    bool operator==(const HelperDeviceAuthorization&) const = default;
};

// Reads the older file form, which still held the token; all seven keys are required, and
// that is what tells it apart from the current form. There is deliberately no encoder: a
// token is never written to a file.
void from_json(const Json& json, HelperDeviceAuthorization& authorization);

// The form kept in the device file: the record without its token (the token lives in the
// credential store, under the device identifier). All six keys are required.
struct StoredHelperDeviceAuthorization {
    std::string deviceID;
    std::string deviceName;
    std::string platform;
    bool canControl = false;
    Date firstSeenAt{};
    Date lastSeenAt{};

    bool operator==(const StoredHelperDeviceAuthorization&) const = default;

    static StoredHelperDeviceAuthorization from(const HelperDeviceAuthorization& authorization);
    HelperDeviceAuthorization withToken(std::string authorizationToken) const;
};

void to_json(Json& json, const StoredHelperDeviceAuthorization& authorization);
void from_json(const Json& json, StoredHelperDeviceAuthorization& authorization);

}  // namespace lumora
