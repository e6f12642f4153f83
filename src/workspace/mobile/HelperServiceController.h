#pragma once

#include <memory>
#include <vector>

#include "model/HelperDeviceAuthorization.h"
#include "workspace/WorkspaceServices.h"

namespace lumora {

class OrvoStorage;
class WorkspaceContext;

struct HelperServiceState {
    std::vector<HelperDeviceAuthorization> helperDeviceAuthorizations;
};

// The mobile helper's network service of the primary strip: started with the approved devices'
// credentials, kept in step with them, stopped with the polling.
class HelperServiceController {
public:
    // A null factory: the strip runs without the mobile helper service.
    HelperServiceController(const WorkspaceContext& context, OrvoStorage& storage,
                            HelperServiceFactory makeHelperService);
    ~HelperServiceController();

    const HelperServiceState& state() const { return state_; }
    bool hasHelperServer() const { return helperServer_ != nullptr; }

    void startHelperServer();
    void stopHelperServer();
    // Re-reads the approved devices; a running service gets their credentials.
    void reloadDeviceAuthorizations();

private:
    HelperCredentialMap helperCredentialMap() const;

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    HelperServiceFactory makeHelperService_;
    HelperServiceState state_;
    std::unique_ptr<HelperService> helperServer_;
};

}  // namespace lumora
