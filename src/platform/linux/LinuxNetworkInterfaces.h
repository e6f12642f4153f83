#pragma once

#include <filesystem>

#include "platform/NetworkInterfaces.h"

namespace lumora::platform {

// getifaddrs for the addresses; the kernel's IPv4 routing table for the default route's
// interface (the lowest metric wins); systemd's machine-info PRETTY_HOSTNAME for the computer
// name, else gethostname.
class LinuxNetworkInterfaces final : public NetworkInterfaces {
public:
    explicit LinuxNetworkInterfaces(std::filesystem::path routeTable = "/proc/net/route",
                                    std::filesystem::path machineInfo = "/etc/machine-info");

    std::optional<std::vector<InterfaceAddress>> ipv4Addresses() const override;
    std::optional<std::string> primaryInterfaceName() const override;
    std::optional<std::string> computerName() const override;
    std::string hostName() const override;

private:
    std::filesystem::path routeTable_;
    std::filesystem::path machineInfo_;
};

}  // namespace lumora::platform
