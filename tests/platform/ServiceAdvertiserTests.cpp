/*
 * Checks two parts of service advertising: how a display name is shortened to a valid instance
 * name, and how the Avahi advertiser behaves on a machine without the daemon. The first is a table
 * of names and expected results. The second reads the log, which is shared by the whole process,
 * so it clears the log first and restores the echo setting at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/Log.h"
#include "platform/ServiceAdvertiser.h"
#include "platform/linux/AvahiServiceAdvertiser.h"

namespace lumora::platform {
namespace {

TEST(ServiceAdvertiserTest, InstanceNamesAreCutTo63BytesAtACharacterBoundary) {
    const std::string sixtyThree(63, 'a');
    struct Case {
        const char* what;
        std::string name;
        std::string expected;
    };
    // The last row sits just inside the limit: 59 bytes and a four-byte emoji make 63, so the
    // emoji stays and only "zz" goes.
    const Case cases[] = {
        {"short", "Lumora - Desk", "Lumora - Desk"},
        {"exactly 63", sixtyThree, sixtyThree},
        {"64 ASCII", sixtyThree + "b", sixtyThree},
        // 62 bytes then a two-byte "é": it would end at byte 64, so it goes whole.
        {"two-byte character across the limit", std::string(62, 'a') + "\xC3\xA9",
         std::string(62, 'a')},
        // 60 bytes then a four-byte emoji ending at byte 64.
        {"four-byte character across the limit", std::string(60, 'a') + "\xF0\x9F\x93\xB7",
         std::string(60, 'a')},
        {"four-byte character ending at 63", std::string(59, 'a') + "\xF0\x9F\x93\xB7" + "zz",
         std::string(59, 'a') + "\xF0\x9F\x93\xB7"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(dnsSdInstanceName(entry.name), entry.expected) << entry.what;
    }
}

TEST(ServiceAdvertiserTest, AvahiWithoutDaemonLogsOnceAndKeepsItsAdvertisements) {
    // With a daemon present the message counted below wouldn't be expected.
    if (std::filesystem::exists("/run/avahi-daemon/socket")) {
        GTEST_SKIP() << "an Avahi daemon runs here";
    }
    log::setEchoToStandardOutput(false);
    log::clearForTests();
    {
        // The inner block destroys the advertiser before the log is read, so anything logged
        // during its teardown is counted too.
        AvahiServiceAdvertiser advertiser;
        const auto first = advertiser.advertise({"Lumora - Desk", "_lumora._tcp", 49173, {}});
        const auto second = advertiser.advertise({"Lumora - Desk", "_lumora._tcp", 49174, {}});
        advertiser.withdraw(first);
        // Withdrawing the same advertisement twice must do no harm.
        advertiser.withdraw(first);
        advertiser.withdraw(second);
    }
    const auto entries = log::recentEntries();
    // Two advertise calls must leave one entry, not one each.
    EXPECT_EQ(std::ranges::count_if(entries,
                                    [](const auto& entry) {
                                        return entry.text.find("no Avahi daemon") !=
                                               std::string::npos;
                                    }),
              1);
    log::setEchoToStandardOutput(true);
}

}  // namespace
}  // namespace lumora::platform
