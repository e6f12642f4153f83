/*
 * Chooses the address and name under which the helper is announced, and assembles the DNS-SD
 * record from them. Everything is read from the network interfaces at the time of the call and
 * nothing is kept, so a changed network needs a new advertisement.
 */
#include "mobile/server/HelperAdvertisement.h"

#include "model/TrimmedText.h"

namespace lumora::mobile {

std::optional<std::string> advertisedIPv4Address(
    const std::optional<std::vector<platform::InterfaceAddress>>& addresses,
    const std::optional<std::string>& primaryInterface) {
    if (!addresses) {
        return std::nullopt;
    }
    // Points into the caller's list and keeps its order, so "first" below means first as listed.
    std::vector<const platform::InterfaceAddress*> usable;
    for (const auto& entry : *addresses) {
        if (entry.upAndRunning && !entry.loopback && !entry.address.starts_with("169.254.")) {
            usable.push_back(&entry);
        }
    }
    const auto firstWhere = [&](auto accepts) -> std::optional<std::string> {
        for (const auto* entry : usable) {
            if (accepts(*entry)) {
                return entry->address;
            }
        }
        return std::nullopt;
    };
    if (primaryInterface) {
        if (auto address = firstWhere(
                [&](const auto& entry) { return entry.interfaceName == *primaryInterface; })) {
            return address;
        }
    }
    if (auto address =
            firstWhere([](const auto& entry) { return entry.interfaceName.starts_with("en"); })) {
        return address;
    }
    return firstWhere([](const auto&) { return true; });
}

std::string helperServiceName(const platform::NetworkInterfaces& interfaces) {
    const auto computerName = interfaces.computerName();
    if (computerName) {
        // A computer name of nothing but blanks counts as none.
        if (auto trimmed = trimmedNonEmpty(*computerName)) {
            return "Lumora - " + *trimmed;
        }
    }
    return interfaces.hostName();
}

platform::ServiceAdvertisement helperAdvertisement(const platform::NetworkInterfaces& interfaces,
                                                   std::uint16_t port) {
    const auto host =
        advertisedIPv4Address(interfaces.ipv4Addresses(), interfaces.primaryInterfaceName());
    return {helperServiceName(interfaces),
            "_lumora._tcp",
            port,
            {{"host", host.value_or(interfaces.hostName())},
             {"port", std::to_string(port)},
             {"tls", "psk-v1"}}};
}

}  // namespace lumora::mobile
