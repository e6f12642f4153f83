/*
 * These tests follow USB registry data from a json tree to the speed label shown for a camera.
 * Collecting flattens a tree into records. Matching then compares serial keys and product keys
 * taken from the camera descriptor with those records, and the matched record's speed becomes a
 * label. The early tests pin down the single steps, and the parameterized test at the end runs the
 * whole path over each registry fixture.
 */
#include <gtest/gtest.h>

#include "camera/link/MacUsbLinkSpeedSource.h"
#include "camera/link/PropertyListReader.h"
#include "camera/link/UsbFixtures.h"
#include "camera/link/UsbRecords.h"
#include "platform/linux/UsbSysfsLinkSpeedSource.h"

namespace lumora {
namespace {

using nlohmann::json;

// The hiddenID and captureOneIdentifier fields stay at their defaults, so the keys of such a
// camera can come only from the identifier and the one name, which is used twice.
CameraDescriptor usbCamera(std::string identifier, std::string modelName) {
    return {.identifier = std::move(identifier),
            .modelName = modelName,
            .displayName = modelName,
            .batteryText = "-"};
}

std::vector<std::string> productNames(const std::vector<UsbRecord>& records) {
    std::vector<std::string> names;
    for (const auto& record : records) {
        // The at() call throws when a record lacks this key, so a plain container that slipped
        // into the records fails the test. The question mark stands for a value that gives no
        // text.
        names.push_back(usbStringValue(&record.at("USB Product Name")).value_or("?"));
    }
    return names;
}

TEST(UsbRecordsTest, SpeedLabelFromBitsPerSecondThenFromSpeedWord) {
    // The rows at 9 and 4 billion show that a speed need not be exact: they still get the 10 and 5
    // Gbps labels. A number may also arrive as text, so "5e9" counts as 5000000000. Among the
    // words, super_speed_plus must not be taken for super_speed, which it begins with. A known
    // slow speed gives the plain "USB Link", while an unreadable one gives no label.
    const std::vector<std::pair<json, std::optional<std::string>>> cases = {
        {{{"UsbLinkSpeed", 10'000'000'000}}, "10 Gbps Link"},
        {{{"UsbLinkSpeed", 9'000'000'000}}, "10 Gbps Link"},
        {{{"UsbLinkSpeed", 5'000'000'000}}, "5 Gbps Link"},
        {{{"UsbLinkSpeed", 4'000'000'000}}, "5 Gbps Link"},
        {{{"UsbLinkSpeed", 480'000'000}}, "480 Mbps Link"},
        {{{"UsbLinkSpeed", 12'000'000}}, "USB Link"},
        {{{"UsbLinkSpeed", "5e9"}}, "5 Gbps Link"},
        // The number wins over the word.
        {{{"UsbLinkSpeed", 480'000'000}, {"device_speed", "super_speed"}}, "480 Mbps Link"},
        // A text with leading white space is no number, so the word decides.
        {{{"UsbLinkSpeed", " 5000000000"}, {"device_speed", "high_speed"}}, "480 Mbps Link"},
        {{{"UsbLinkSpeed", "fast"}}, std::nullopt},
        {{{"device_speed", "super_speed_plus"}}, "10 Gbps Link"},
        {{{"device_speed", "SuperSpeedPlus"}}, "10 Gbps Link"},
        {{{"device_speed", "super_speed"}}, "5 Gbps Link"},
        {{{"device_speed", "high_speed"}}, "480 Mbps Link"},
        {{{"device_speed", "full_speed"}}, "USB Link"},
        {{{"device_speed", "low_speed"}}, "USB Link"},
        {{{"device_speed", "unknown"}}, std::nullopt},
        {{{"device_speed", "  "}}, std::nullopt},
        {{{"_name", "Hub"}}, std::nullopt},
    };
    for (const auto& [record, label] : cases) {
        EXPECT_EQ(usbSpeedLabel(record), label) << record.dump();
    }
}

TEST(UsbRecordsTest, ValuesReadAsTextsAndNumbers) {
    // Text is trimmed, and what is blank after trimming counts as absent. A number turns into text
    // without a decimal tail, 3001234 and not 3001234.0, so a serial stored as an integer can
    // still equal one stored as text.
    const json values = {{"text", "  AB12 \n"}, {"blank", " \t"},   {"integer", 3001234},
                         {"real", 1.5},         {"truth", true},    {"comma", "1,5"},
                         {"hex", "0x10"},       {"trailing", "12 "}};
    EXPECT_EQ(usbStringValue(&values.at("text")), "AB12");
    EXPECT_EQ(usbStringValue(&values.at("blank")), std::nullopt);
    EXPECT_EQ(usbStringValue(&values.at("integer")), "3001234");
    EXPECT_EQ(usbStringValue(&values.at("real")), "1.5");
    EXPECT_EQ(usbStringValue(nullptr), std::nullopt);
    EXPECT_EQ(usbNumberValue(&values.at("integer")), 3001234.0);
    EXPECT_EQ(usbNumberValue(&values.at("truth")), 1.0);
    EXPECT_EQ(usbNumberValue(&values.at("hex")), 16.0);
    // Read in the POSIX locale and whole: no decimal comma, nothing after the number.
    EXPECT_EQ(usbNumberValue(&values.at("comma")), std::nullopt);
    EXPECT_EQ(usbNumberValue(&values.at("trailing")), std::nullopt);
    EXPECT_EQ(usbNumberValue(&values.at("text")), std::nullopt);
    EXPECT_EQ(usbNumberValue(nullptr), std::nullopt);
}

TEST(UsbRecordsTest, SerialKeysComeFromPrefixedAndMentionedSerials) {
    // Keys are lower case without separators, so "AB-12 34" gives ab1234 as a whole, and its
    // pieces with digits, 12 and 34, are keys too. The third row expects 8 from the model number
    // beside the real serial. A uuid prefix gives no key, and a bare "serial:" gives none rather
    // than an empty one.
    const std::vector<std::pair<CameraDescriptor, std::set<std::string>>> cases = {
        {usbCamera("serial:AB-12 34", "Canon EOS R5"), {"ab1234", "12", "34"}},
        {usbCamera("uuid:1234", "Canon EOS R5"), {}},
        {{.identifier = "name:Nikon Z 8",
          .hiddenID = "Nikon Z 8 SN 3001234",
          .captureOneIdentifier = "camera_sn-X9Y8"},
         {"3001234", "8", "x9y8"}},
        {usbCamera("serial:", "Canon EOS R5"), {}},
    };
    for (const auto& [descriptor, keys] : cases) {
        EXPECT_EQ(usbSerialKeys(descriptor), keys) << descriptor.identifier;
    }
}

TEST(UsbRecordsTest, ProductKeysDropShortAndRepeatedKeys) {
    // Generic words go along with case and spaces: NIKON DSC Z 8 loses DSC and becomes nikonz8. A
    // name made of such words alone ends up empty.
    EXPECT_EQ(usbProductKey("NIKON DSC Z 8"), "nikonz8");
    EXPECT_EQ(usbProductKey("Canon Digital  Camera"), "canon");
    EXPECT_EQ(usbProductKey("DSC"), "");
    auto nikon = usbCamera("serial:1", "NIKON Z 8");
    nikon.captureOneIdentifier = "Nikon Z8 (tethered)";
    // The model and display names both reduce to nikonz8, which is listed once. The Capture One
    // text differs after its brackets are removed and so adds a second key.
    EXPECT_EQ(usbProductKeys(nikon), (std::vector<std::string>{"nikonz8", "nikonz8tethered"}));
    // Without DSC only x1 is left, too short to tell products apart, so it is dropped.
    EXPECT_TRUE(usbProductKeys(usbCamera("serial:1", "DSC X1")).empty());
}

TEST(UsbRecordsTest, ProductMatchesByEqualityOrContainmentButNeverByAnEmptyKey) {
    // Containment works both ways: canon lies inside canoneosr5, and canoneosr5 lies inside
    // canoneosr5usb. "Digital Camera" and "DSC" reduce to an empty key, which every string
    // contains, so without a guard they would match any camera.
    const std::vector<std::string> keys{"canoneosr5"};
    EXPECT_TRUE(usbRecordMatchesProduct({{"_name", "Canon EOS R5"}}, keys));
    EXPECT_TRUE(usbRecordMatchesProduct({{"kUSBProductString", "Canon"}}, keys));
    EXPECT_TRUE(usbRecordMatchesProduct({{"USB Product Name", "Canon EOS R5 USB"}}, keys));
    EXPECT_FALSE(usbRecordMatchesProduct({{"_name", "Digital Camera"}}, keys));
    EXPECT_FALSE(usbRecordMatchesProduct({{"_name", "DSC"}}, keys));
    EXPECT_FALSE(usbRecordMatchesProduct({{"serial_num", "AB1234"}}, keys));
    // "_name" comes first even when another key would match.
    EXPECT_FALSE(
        usbRecordMatchesProduct({{"_name", "Hub"}, {"USB Product Name", "Canon EOS R5"}}, keys));
}

TEST(UsbRecordsTest, RecordsWalkParentsBeforeChildrenInListOrder) {
    // The bus has only a name and a list of items, so it is walked through but gives no record
    // itself. Children are found under "_items" as well as "children", and A1 comes before B
    // because a branch is finished before its next sibling.
    const json tree = {
        {"SPUSBDataType",
         json::array({json{
             {"_name", "Bus"},
             {"_items", json::array({json{{"USB Product Name", "A"},
                                          {"children", json::array({json{{"USB Product Name", "A1"},
                                                                         {"serial_num", "1"}}})}},
                                     json{{"USB Product Name", "B"}, {"UsbLinkSpeed", 1}}})}}})}};
    EXPECT_EQ(productNames(collectUSBRecords(tree)), (std::vector<std::string>{"A", "A1", "B"}));
    EXPECT_TRUE(collectUSBRecords(json("text")).empty());
}

TEST(UsbRecordsTest, SerialMatchWithoutSpeedFallsBackToProductMatch) {
    // Each path would show a different result: 5 Gbps if the second serial match were used, no
    // label if the search ended at the first, and 480 Mbps if the product match takes over.
    const json tree = json::array({
        {{"serial_num", "AB1234"}, {"_name", "Camera"}},
        {{"serial_num", "ab-1234"}, {"device_speed", "super_speed"}},
        {{"_name", "Canon EOS R5"}, {"device_speed", "high_speed"}},
    });
    const auto canon = usbCamera("serial:AB1234", "Canon EOS R5");
    // The second serial match is not tried; the product match decides.
    EXPECT_EQ(matchedUSBSpeedLabel(collectUSBRecords(tree), canon), "480 Mbps Link");
    EXPECT_EQ(matchedUSBSpeedLabel({}, canon), std::nullopt);
}

// The same desk read from each registry gives the same labels.
class UsbRegistryFixtureTest : public ::testing::TestWithParam<std::string> {
protected:
    json tree() const {
        // The parameter is a std::string, so this compares characters and not pointers. The
        // dereference below relies on the fixture parsing, which the property list tests check.
        if (GetParam() == "ioreg") {
            return *readPropertyList(testing::ioregUsbPlane);
        }
        if (GetParam() == "system_profiler") {
            return json::parse(testing::systemProfilerUsbReport);
        }
        testing::writeSysfsUsbDevices(sysfs_.path());
        return platform::UsbSysfsLinkSpeedSource(sysfs_.path()).deviceRecords();
    }

private:
    // GoogleTest builds a new fixture object for each parameter, so every run starts with its own
    // empty directory.
    testing::TemporaryDirectory sysfs_;
};

TEST_P(UsbRegistryFixtureTest, CamerasMatchBySerialOrProduct) {
    const auto records = collectUSBRecords(tree());
    // The Sony has no serial in any registry, so it can be found only by product. The Nikon is
    // tried both ways: by serial 3001234, and by name, where "NIKON DSC Z 8" and "Nikon Z 8" both
    // reduce to nikonz8. The last camera shares neither kind of key with the desk and must get no
    // label.
    const std::vector<std::pair<CameraDescriptor, std::optional<std::string>>> cases = {
        {usbCamera("serial:AB-12 34", "Canon EOS R5"), "480 Mbps Link"},
        {usbCamera("serial:3001234", "Nikon Z 8"), "5 Gbps Link"},
        {usbCamera("name:Nikon Z 8", "Nikon Z 8"), "5 Gbps Link"},
        {usbCamera("name:Sony ILCE-7RM5", "Sony ILCE-7RM5"), "10 Gbps Link"},
        {usbCamera("serial:999", "Fujifilm GFX100"), std::nullopt},
    };
    for (const auto& [descriptor, label] : cases) {
        EXPECT_EQ(matchedUSBSpeedLabel(records, descriptor), label) << descriptor.identifier;
    }
}

// A name that tree() does not compare falls through to its sysfs branch, so a new value here needs
// its own branch there.
INSTANTIATE_TEST_SUITE_P(Registries, UsbRegistryFixtureTest,
                         ::testing::Values("ioreg", "system_profiler", "sysfs"));

}  // namespace
}  // namespace lumora
