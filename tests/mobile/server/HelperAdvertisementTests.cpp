/*
 * Checks what the helper announces on the network: the IPv4 address it picks and the name, type
 * and TXT records built around it. The first test feeds a table of interface lists straight to the
 * address choice. The second fills a fake of the network interfaces and reads back the whole
 * advertisement; the fake is reused, so a field not set again keeps its earlier value.
 */
#include <gtest/gtest.h>

#include "mobile/server/HelperAdvertisement.h"
#include "support/FakeNetworkInterfaces.h"

namespace lumora::mobile {
namespace {

using platform::InterfaceAddress;

TEST(HelperAdvertisementTest, ChoosesThePrimaryInterfacesAddressElseAnEnInterfaceElseTheFirst) {
    const InterfaceAddress loopback{"lo", "127.0.0.1", true, true};
    // A 169.254 address is link-local and is passed over even when its interface is up and named
    // as the primary.
    const InterfaceAddress linkLocal{"en0", "169.254.10.2", true, false};
    const InterfaceAddress wifi{"wlan0", "192.168.1.20", true, false};
    const InterfaceAddress wired{"en1", "10.0.0.5", true, false};
    const InterfaceAddress wiredDown{"en2", "10.0.0.6", false, false};
    const InterfaceAddress bridge{"br0", "172.17.0.1", true, false};
    struct Case {
        const char* what;
        std::optional<std::vector<InterfaceAddress>> addresses;
        std::optional<std::string> primary;
        std::optional<std::string> expected;
    };
    // List order matters only within a rule: with en2 down, br0 comes first in the list, yet en1
    // wins with 10.0.0.5.
    const Case cases[] = {
        {"primary interface", std::vector{loopback, wired, wifi}, "wlan0", "192.168.1.20"},
        {"primary without usable address", std::vector{bridge, wiredDown, wired}, "en2",
         "10.0.0.5"},
        {"no primary: first en interface", std::vector{bridge, wired}, std::nullopt, "10.0.0.5"},
        {"no en interface: the first usable", std::vector{loopback, bridge, wifi}, std::nullopt,
         "172.17.0.1"},
        {"link-local only", std::vector{loopback, linkLocal}, "en0", std::nullopt},
        {"nothing usable", std::vector{loopback, wiredDown}, std::nullopt, std::nullopt},
        {"list unreadable", std::nullopt, "en0", std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(advertisedIPv4Address(entry.addresses, entry.primary), entry.expected)
            << entry.what;
    }
}

TEST(HelperAdvertisementTest, AnnouncesTheServiceNameTypeAndExactlyThreeTxtKeys) {
    platform::FakeNetworkInterfaces interfaces;
    interfaces.addresses = std::vector<InterfaceAddress>{{"eth0", "192.168.7.9", true, false}};
    interfaces.primary = "eth0";
    // Whitespace is trimmed at both ends only; the space inside the name stays.
    interfaces.computer = " \n Studio Desk\t";
    const auto advertisement = helperAdvertisement(interfaces, 49173);
    // Comparing the whole value makes an extra TXT key fail too.
    EXPECT_EQ(advertisement, (platform::ServiceAdvertisement{
                                 "Lumora - Studio Desk",
                                 "_lumora._tcp",
                                 49173,
                                 {{"host", "192.168.7.9"}, {"port", "49173"}, {"tls", "psk-v1"}}}));

    // No usable address: the host name; no computer name: the host name as it is.
    interfaces.addresses = std::vector<InterfaceAddress>{{"en0", "169.254.1.1", true, false}};
    // A name of only blanks counts as no name.
    for (const auto& computer : {std::optional<std::string>{}, std::optional<std::string>{" "}}) {
        interfaces.computer = computer;
        const auto fallback = helperAdvertisement(interfaces, 49173);
        EXPECT_EQ(fallback.name, "studio-desk.local");
        EXPECT_EQ(fallback.txt.at("host"), "studio-desk.local");
    }
}

}  // namespace
}  // namespace lumora::mobile
