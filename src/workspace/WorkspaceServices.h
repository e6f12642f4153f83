#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraDiscovery.h"
#include "mobile/wire/OrvoHelperRequest.h"
#include "mobile/wire/OrvoHelperResponse.h"

// What a strip's view model drives besides the Capture One bridge and the file store: the
// tethered-camera detection and the mobile helper service. The camera and mobile folders
// provide the real ones; the view model only starts, stops and reads them.

namespace lumora {

// Device ID -> authorization token of the approved mobile devices.
using HelperCredentialMap = std::map<std::string, std::string>;

// Takes one decoded request and answers it through the reply, at once or later, exactly once.
using HelperCommandHandler = std::function<void(const OrvoHelperRequest& request,
                                                std::function<void(OrvoHelperResponse)> reply)>;

// The mobile helper's network service; the primary strip owns one while it polls.
class HelperService {
public:
    virtual ~HelperService() = default;
    // Installed before start; the service hands every request it accepts to it.
    virtual void setCommandHandler(HelperCommandHandler handler) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void updateAuthorizedCredentials(HelperCredentialMap credentials) = 0;
};

// Builds a stopped service for the approved devices' credentials.
using HelperServiceFactory =
    std::function<std::unique_ptr<HelperService>(HelperCredentialMap credentials)>;

}  // namespace lumora
