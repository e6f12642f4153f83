#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// One IPv4 address of a network interface, written as a dotted quad.
struct InterfaceAddress {
    std::string interfaceName;
    std::string address;
    bool upAndRunning = false;
    bool loopback = false;

    bool operator==(const InterfaceAddress&) const = default;
};

// The machine's network interfaces and names, as the mobile helper advertises them.
class NetworkInterfaces {
public:
    virtual ~NetworkInterfaces() = default;

    // Every IPv4 address in the system's enumeration order; none when the list cannot be read.
    virtual std::optional<std::vector<InterfaceAddress>> ipv4Addresses() const = 0;
    // The interface of the default IPv4 route; none when there is no default route.
    virtual std::optional<std::string> primaryInterfaceName() const = 0;
    // The user-visible computer name (the pretty host name, else the host name); none when the
    // system gives neither.
    virtual std::optional<std::string> computerName() const = 0;
    // The process's host name as the system gives it.
    virtual std::string hostName() const = 0;
};

}  // namespace lumora::platform
