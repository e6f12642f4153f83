/*
 * Answers each network query with the current value of a public field, without locking, so a test
 * sets the fields before other threads read them.
 */
#pragma once

#include "platform/NetworkInterfaces.h"

namespace lumora::platform {

// Fixed answers that a test sets as fields.
class FakeNetworkInterfaces final : public NetworkInterfaces {
public:
    // Starts as a list that is present but empty, which differs from nullopt; a test that wants no
    // answer at all assigns nullopt.
    std::optional<std::vector<InterfaceAddress>> addresses = std::vector<InterfaceAddress>{};
    std::optional<std::string> primary;
    std::optional<std::string> computer = std::string("Studio Desk");
    std::string host = "studio-desk.local";

    std::optional<std::vector<InterfaceAddress>> ipv4Addresses() const override {
        return addresses;
    }
    std::optional<std::string> primaryInterfaceName() const override { return primary; }
    std::optional<std::string> computerName() const override { return computer; }
    std::string hostName() const override { return host; }
};

}  // namespace lumora::platform
