#include "workspace/mobile/HelperServiceController.h"

#include "storage/OrvoStorage.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

HelperServiceController::HelperServiceController(const WorkspaceContext& context,
                                                 OrvoStorage& storage,
                                                 HelperServiceFactory makeHelperService)
    : context_(context), storage_(storage), makeHelperService_(std::move(makeHelperService)) {
    state_.helperDeviceAuthorizations = storage_.loadHelperDeviceAuthorizations();
}

HelperServiceController::~HelperServiceController() = default;

HelperCredentialMap HelperServiceController::helperCredentialMap() const {
    HelperCredentialMap credentials;
    for (const auto& device : state_.helperDeviceAuthorizations) {
        if (!device.deviceID.empty() && !device.authorizationToken.empty()) {
            credentials[device.deviceID] = device.authorizationToken;
        }
    }
    return credentials;
}

void HelperServiceController::startHelperServer() {
    if (!makeHelperService_) {
        return;
    }
    auto server = makeHelperService_(helperCredentialMap());
    if (!server) {
        return;
    }
    // The mobile helper's command handling is installed by the mobile feature.
    helperServer_ = std::move(server);
    helperServer_->start();
}

void HelperServiceController::stopHelperServer() {
    if (helperServer_) {
        helperServer_->stop();
        helperServer_.reset();
    }
}

void HelperServiceController::reloadDeviceAuthorizations() {
    auto authorizations = storage_.loadHelperDeviceAuthorizations();
    if (authorizations == state_.helperDeviceAuthorizations) {
        return;
    }
    context_.publish(state_, &HelperServiceState::helperDeviceAuthorizations,
                     std::move(authorizations));
    if (helperServer_) {
        helperServer_->updateAuthorizedCredentials(helperCredentialMap());
    }
}

}  // namespace lumora
