/*
 * These tests check the property list reader from XML text to json value. Each test wraps a body
 * with plist() or takes the ioreg fixture, passes the text to readPropertyList and compares the
 * optional result. Well-formed input must give the exact json value. Malformed input and excessive
 * nesting must give nullopt, not a partial value.
 */
#include <gtest/gtest.h>

#include "camera/link/PropertyListReader.h"
#include "camera/link/UsbFixtures.h"

namespace lumora {
namespace {

using nlohmann::json;

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

TEST(PropertyListReaderTest, ReadsEveryElementKindIoregWrites) {
    // The name entry mixes named, hexadecimal and decimal references: &#x41; is A and &#66; is B,
    // so the middle decodes to <AB>.
    const auto value = readPropertyList(plist(R"(
<dict>
  <key>name</key><string>Q &amp; A &lt;&#x41;&#66;&gt; &quot;x&apos;</string>
  <key>empty</key><string/>
  <key>count</key><integer> -42 </integer>
  <key>mask</key><integer>18446744073709551615</integer>
  <key>ratio</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false></false>
  <key>when</key><date>2026-01-02T03:04:05Z</date>
  <key>bytes</key><data> AAE
  C </data>
  <!-- a comment between entries -->
  <key>list</key><array><integer>1</integer><dict/><array/></array>
</dict>)"));
    ASSERT_TRUE(value);
    // The mask is the largest unsigned 64-bit value, so it would not survive a signed integer.
    // Dates and data stay text, and data loses its inner white space: AAE, a line break and C
    // become AAEC.
    EXPECT_EQ(*value, json({{"name", "Q & A <AB> \"x'"},
                            {"empty", ""},
                            {"count", -42},
                            {"mask", 18446744073709551615ULL},
                            {"ratio", 2.5},
                            {"on", true},
                            {"off", false},
                            {"when", "2026-01-02T03:04:05Z"},
                            {"bytes", "AAEC"},
                            {"list", json::array({1, json::object(), json::array()})}}));
}

TEST(PropertyListReaderTest, ReadsTheIoregFixture) {
    const auto value = readPropertyList(testing::ioregUsbPlane);
    ASSERT_TRUE(value);
    const auto& hub = value->at("IORegistryEntryChildren").at(0);
    EXPECT_EQ(hub.at("UsbLinkSpeed"), 5'000'000'000LL);
    // Index 1 is the Nikon, whose real is written 1.5e3, so exponents must be read: 1.5e3 is 1500.
    EXPECT_EQ(hub.at("IORegistryEntryChildren").at(1).at("sessionID"), 1500.0);
}

TEST(PropertyListReaderTest, RejectsWhatIsNotAPropertyList) {
    const std::vector<std::string> cases = {
        "",
        "{\"json\": true}",
        plist("<dict><key>a</key></dict>"),
        plist("<dict><string>no key</string></dict>"),
        plist("<dict><key>a</key><string>open</dict>"),
        plist("<array><integer>12x</integer></array>"),
        plist("<array><real>fast</real></array>"),
        plist("<array><string>&bogus;</string></array>"),
        plist("<array><string>&#0;</string></array>"),
        plist("<array><unknown/></array>"),
        plist("<array><true>yes</true></array>"),
        plist("<array></dict>"),
        plist("<array/>") + "<array/>",
        plist(""),
        "<plist><array/>",
    };
    for (const auto& text : cases) {
        EXPECT_EQ(readPropertyList(text), std::nullopt) << text;
    }
}

TEST(PropertyListReaderTest, BoundsNesting) {
    std::string deep;
    // The arrays are opened 100,000 deep, and the call must still return normally with nullopt.
    // The 20 closed levels below keep a depth limit from being set too low.
    for (int level = 0; level < 100'000; ++level) {
        deep += "<array>";
    }
    EXPECT_EQ(readPropertyList(plist(deep)), std::nullopt);
    std::string shallow;
    for (int level = 0; level < 20; ++level) {
        shallow += "<array>";
    }
    for (int level = 0; level < 20; ++level) {
        shallow += "</array>";
    }
    EXPECT_TRUE(readPropertyList(plist(shallow)));
}

}  // namespace
}  // namespace lumora
