#pragma once

#include "mobile/server/OrvoHelperServer.h"
#include "workspace/WorkspaceServices.h"

namespace lumora {

// The strip's helper service backed by the real server. Until the strip installs a command
// handler, the server answers every request that passes its own checks "Helper is not ready".
class MobileHelperService final : public HelperService {
public:
    MobileHelperService(OrvoHelperServer::Environment environment, HelperCredentialMap credentials)
        : server_(environment, std::move(credentials)) {}

    void setCommandHandler(HelperCommandHandler handler) override {
        server_.setCommandHandler(std::move(handler));
    }
    void start() override { server_.start(); }
    void stop() override { server_.stop(); }
    void updateAuthorizedCredentials(HelperCredentialMap credentials) override {
        server_.updateAuthorizedCredentials(std::move(credentials));
    }

    OrvoHelperServer& server() { return server_; }

private:
    OrvoHelperServer server_;
};

}  // namespace lumora
