#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lumora::platform {

// A DNS-SD service to announce on the local network.
struct ServiceAdvertisement {
    std::string name;
    // "_lumora._tcp" and the like; the default domain.
    std::string type;
    std::uint16_t port = 0;
    std::map<std::string, std::string> txt;

    bool operator==(const ServiceAdvertisement&) const = default;
};

// Announces services while they are advertised. An advertisement outlives a missing or
// restarting daemon: it is announced whenever the daemon is there.
class ServiceAdvertiser {
public:
    using AdvertisementId = std::uint64_t;

    virtual ~ServiceAdvertiser() = default;
    virtual AdvertisementId advertise(ServiceAdvertisement advertisement) = 0;
    // Withdrawing an unknown or withdrawn advertisement changes nothing.
    virtual void withdraw(AdvertisementId advertisement) = 0;
};

// DNS-SD instance names hold at most 63 bytes; longer names are cut at the last whole UTF-8
// character that fits.
std::string dnsSdInstanceName(std::string_view name);

}  // namespace lumora::platform
