/*
 * These tests check how a sysfs device folder tree becomes a json array of USB records. They write
 * folders into a temporary directory, point the source at it and compare the whole array, so
 * record order, key names and left-out values all count. A missing root and the real machine's
 * devices are covered too.
 */
#include <gtest/gtest.h>

#include "camera/link/UsbFixtures.h"
#include "platform/linux/UsbSysfsLinkSpeedSource.h"

namespace lumora {
namespace {

using nlohmann::json;

TEST(UsbSysfsLinkSpeedSourceTest, DeviceFoldersBecomeRecordsInFolderOrder) {
    testing::TemporaryDirectory root;
    testing::writeSysfsUsbDevices(root.path());
    // The slowest USB rate is a fraction in Mbit/s, so the text must be read as a real number: 1.5
    // becomes 1500000. The unreadable "fast" below costs its record the speed key, not the record.
    testing::writeSysfsDevice(root.path(), "3-1", "Slow Reader", "", "1.5");
    testing::writeSysfsDevice(root.path(), "3-2", "Odd Speed", "", "fast");

    const auto records = platform::UsbSysfsLinkSpeedSource(root.path()).deviceRecords();
    // Records follow the sorted folder names, not the order of writing, so usb2 comes last
    // although it was created first.
    EXPECT_EQ(records,
              json::array({
                  {{"USB Product Name", "USB3.1 Hub"}, {"UsbLinkSpeed", 5'000'000'000LL}},
                  {{"USB Product Name", "Canon Digital Camera"},
                   {"USB Serial Number", "AB1234"},
                   {"UsbLinkSpeed", 480'000'000}},
                  {{"USB Product Name", "NIKON DSC Z 8"},
                   {"USB Serial Number", "3001234"},
                   {"UsbLinkSpeed", 5'000'000'000LL}},
                  {{"USB Product Name", "Sony ILCE-7RM5"}, {"UsbLinkSpeed", 10'000'000'000LL}},
                  {{"USB Product Name", "Slow Reader"}, {"UsbLinkSpeed", 1'500'000}},
                  {{"USB Product Name", "Odd Speed"}},
                  {{"USB Product Name", "xHCI Host Controller"},
                   {"USB Serial Number", "0000:00:14.0"},
                   {"UsbLinkSpeed", 10'000'000'000LL}},
              }));
}

TEST(UsbSysfsLinkSpeedSourceTest, MissingRootGivesOneEmptyTree) {
    testing::TemporaryDirectory root;
    platform::UsbSysfsLinkSpeedSource source(root.path() / "absent");
    std::vector<json> trees;
    // The visitor collects whatever it is given, so the comparison also proves that it was called
    // exactly once.
    source.readRecordTrees([&](const json& tree) {
        trees.push_back(tree);
        return false;
    });
    EXPECT_EQ(trees, std::vector<json>{json::array()});
}

TEST(UsbSysfsLinkSpeedSourceTest, ReadsThisMachinesDevicesWithoutFailing) {
    // The devices depend on the machine running the test, so only the array type can be expected.
    const auto records = platform::UsbSysfsLinkSpeedSource().deviceRecords();
    EXPECT_TRUE(records.is_array());
}

}  // namespace
}  // namespace lumora
