/*
 * Reports the machine's IPv4 addresses, the interface that carries its default route, and its
 * name. Addresses come from the system's interface list, the route from a text table, and the name
 * from an assignment file with the host name as fallback. The methods share only the two file
 * paths and open the files anew on each call, so a change shows in the next answer.
 */
#include "platform/linux/LinuxNetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

namespace lumora::platform {

namespace {

// machine-info is a shell-style assignment list; the value may be quoted and may escape.
std::string unquoted(const std::string& value) {
    // Quotes count only as a matching pair; a value with a single quote mark is returned as it is.
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
        value.back() != value.front()) {
        return value;
    }
    std::string text;
    for (std::size_t index = 1; index + 1 < value.size(); ++index) {
        // Inside double quotes a backslash is dropped and the next character kept, so "a\"b" gives
        // a"b. The bound keeps the closing quote from being taken as the escaped character.
        if (value[index] == '\\' && value.front() == '"' && index + 2 < value.size()) {
            ++index;
        }
        text += value[index];
    }
    return text;
}

}  // namespace

LinuxNetworkInterfaces::LinuxNetworkInterfaces(std::filesystem::path routeTable,
                                               std::filesystem::path machineInfo)
    : routeTable_(std::move(routeTable)), machineInfo_(std::move(machineInfo)) {}

// An empty list means that no entry qualified; nullopt means that the system's list could not be
// read.
std::optional<std::vector<InterfaceAddress>> LinuxNetworkInterfaces::ipv4Addresses() const {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        std::array<char, NI_MAXHOST> host{};
        if (::getnameinfo(entry->ifa_addr, sizeof(sockaddr_in), host.data(), host.size(), nullptr,
                          0, NI_NUMERICHOST) != 0) {
            continue;
        }
        const unsigned flags = entry->ifa_flags;
        addresses.push_back({entry->ifa_name, host.data(),
                             (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0,
                             (flags & IFF_LOOPBACK) != 0});
    }
    ::freeifaddrs(list);
    return addresses;
}

std::optional<std::string> LinuxNetworkInterfaces::primaryInterfaceName() const {
    std::ifstream table(routeTable_);
    std::string line;
    std::getline(table, line);  // the column titles
    std::optional<std::string> best;
    long bestMetric = LONG_MAX;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flagsText, refCount, use, metricText, mask;
        if (!(fields >> name >> destination >> gateway >> flagsText >> refCount >> use >>
              metricText >> mask)) {
            continue;
        }
        unsigned long flags = 0;
        long metric = 0;
        if (std::from_chars(flagsText.data(), flagsText.data() + flagsText.size(), flags, 16).ec !=
                std::errc{} ||
            std::from_chars(metricText.data(), metricText.data() + metricText.size(), metric).ec !=
                std::errc{}) {
            continue;
        }
        if (destination == "00000000" && mask == "00000000" && (flags & RTF_UP) != 0 &&
            metric < bestMetric) {
            best = name;
            bestMetric = metric;
        }
    }
    return best;
}

std::optional<std::string> LinuxNetworkInterfaces::computerName() const {
    std::ifstream info(machineInfo_);
    std::string line;
    while (std::getline(info, line)) {
        constexpr std::string_view key = "PRETTY_HOSTNAME=";
        if (line.starts_with(key)) {
            auto name = unquoted(line.substr(key.size()));
            // An empty value does not end the search: a later line, or finally the host name, may
            // still supply one.
            if (!name.empty()) {
                return name;
            }
        }
    }
    auto host = hostName();
    return host.empty() ? std::nullopt : std::optional(std::move(host));
}

std::string LinuxNetworkInterfaces::hostName() const {
    // The last byte is never offered to gethostname and stays zero, so the text is terminated even
    // if the name is cut short.
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

}  // namespace lumora::platform
