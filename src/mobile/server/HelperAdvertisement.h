#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/NetworkInterfaces.h"
#include "platform/ServiceAdvertiser.h"

namespace lumora::mobile {

// The address the phones are told to use: the primary interface's first usable IPv4 address,
// else the first on an "en" interface, else the first at all. Usable: up and running, not
// loopback, not link-local (169.254.x.x). None without any, or without a readable list.
std::optional<std::string> advertisedIPv4Address(
    const std::optional<std::vector<platform::InterfaceAddress>>& addresses,
    const std::optional<std::string>& primaryInterface);

// "Lumora - " and the computer name trimmed, else the host name as it is.
std::string helperServiceName(const platform::NetworkInterfaces& interfaces);

// The helper's DNS-SD announcement for a listener on the port: host, port and "tls" = "psk-v1".
platform::ServiceAdvertisement helperAdvertisement(const platform::NetworkInterfaces& interfaces,
                                                   std::uint16_t port);

}  // namespace lumora::mobile
