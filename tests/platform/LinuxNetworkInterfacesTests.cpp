/*
 * Checks how the primary interface, the computer's name and its IPv4 addresses are read on Linux.
 * The first two are read from files whose paths are passed in, so tables of written samples cover
 * them on any machine; the address test asks the real system and relies only on the loopback
 * address.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/linux/LinuxNetworkInterfaces.h"
#include "support/TemporaryDirectory.h"

namespace lumora::platform {
namespace {

using testing::TemporaryDirectory;
using testing::writeFile;

// Samples begin with the title row that the kernel's route table has, so the reader must pass over
// it without taking it for a route.
constexpr const char* kRouteTitles =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(LinuxNetworkInterfacesTest, PrimaryInterfaceIsTheDefaultRouteWithTheLowestMetric) {
    struct Case {
        const char* what;
        std::string rows;
        std::optional<std::string> expected;
    };
    // A default route has destination 00000000, and the lowest bit of Flags marks it as up: 0003
    // counts, 0002 does not. In the metric case the winner with 100 stands after the one with 600,
    // so taking the first row would fail.
    const Case cases[] = {
        {"one default route",
         "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         "eth0"},
        {"lowest metric wins",
         "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "enp3s0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "enp3s0"},
        {"a route that is down", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         std::nullopt},
        {"no default route", "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         std::nullopt},
        {"garbled row", "eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n", std::nullopt},
    };
    for (const auto& entry : cases) {
        TemporaryDirectory folder;
        writeFile(folder / "route", std::string(kRouteTitles) + entry.rows);
        const LinuxNetworkInterfaces interfaces(folder / "route", folder / "none");
        EXPECT_EQ(interfaces.primaryInterfaceName(), entry.expected) << entry.what;
    }
    // A route file that does not exist gives no interface, the same answer as a table without a
    // default route.
    EXPECT_EQ(LinuxNetworkInterfaces("/nonexistent/route").primaryInterfaceName(), std::nullopt);
}

TEST(LinuxNetworkInterfacesTest, ComputerNameIsThePrettyHostNameElseTheHostName) {
    struct Case {
        const char* what;
        std::string machineInfo;
        std::string expected;
    };
    // With both files missing, this object supplies the machine's real host name, so the fallback
    // cases hold wherever the test runs.
    const LinuxNetworkInterfaces plain("/nonexistent/route", "/nonexistent/machine-info");
    // In the quoted case the file holds Studio \"A\" Mac between double quotes: the outer quotes
    // go and the escaped ones become plain. An empty value falls back just as a missing key does.
    const Case cases[] = {
        {"quoted", "CHASSIS=desktop\nPRETTY_HOSTNAME=\"Studio \\\"A\\\" Mac\"\n",
         "Studio \"A\" Mac"},
        {"single quoted", "PRETTY_HOSTNAME='Capture Desk'\n", "Capture Desk"},
        {"bare", "PRETTY_HOSTNAME=Desk\n", "Desk"},
        {"empty", "PRETTY_HOSTNAME=\n", plain.hostName()},
        {"absent", "CHASSIS=laptop\n", plain.hostName()},
    };
    for (const auto& entry : cases) {
        TemporaryDirectory folder;
        writeFile(folder / "machine-info", entry.machineInfo);
        const LinuxNetworkInterfaces interfaces(folder / "route", folder / "machine-info");
        EXPECT_EQ(interfaces.computerName(), entry.expected) << entry.what;
    }
}

TEST(LinuxNetworkInterfacesTest, ListsTheLoopbackAddressAsLoopback) {
    const auto addresses = LinuxNetworkInterfaces().ipv4Addresses();
    ASSERT_TRUE(addresses.has_value());
    const auto loopback =
        std::ranges::find(*addresses, std::string("127.0.0.1"), &InterfaceAddress::address);
    // The search must have succeeded before the iterator is dereferenced, hence a fatal assertion.
    ASSERT_NE(loopback, addresses->end());
    EXPECT_TRUE(loopback->loopback);
}

}  // namespace
}  // namespace lumora::platform
