/*
 * Checks the numbers and labels sent for a camera: storage sizes as text, the quality of its link,
 * and whether its exposure settings have drifted from the saved ones. Each is a plain function of
 * its input, so the tests are mostly tables of cases. The tables fix rounding edges, limits and
 * what happens when a value is missing.
 */
#include <gtest/gtest.h>

#include "mobile/records/HelperCameraRecords.h"
#include "mobile/records/HelperSizeText.h"

namespace lumora {
namespace {

TEST(HelperGigabyteText, WritesDecimalGigabytesWithTwoDecimals) {
    // One gigabyte is 1000 to the third power here, so 1,234,567,890 bytes give 1.23, not the 1.15
    // of 1024-based units. 4,999,999 bytes round down and 5,000,000, exactly half a hundredth,
    // round up. A negative count is written as zero.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {1'234'567'890, "1.23 GB"}, {4'999'999, "0.00 GB"}, {5'000'000, "0.01 GB"},
        {500'000'000, "0.50 GB"},   {0, "0.00 GB"},         {-1, "0.00 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(helperGigabyteText(bytes), text) << bytes;
    }
}

CameraConnectionHealth helperRecordHealth(CameraConnectionTetherState state,
                                          std::vector<double> samples) {
    return CameraConnectionHealth{.tetherState = state, .linkSamples = std::move(samples)};
}

TEST(HelperLinkHealth, QualityAndMeterFollowTheNewestSampleAndTheTetherState) {
    using State = CameraConnectionTetherState;
    struct Case {
        State state;
        std::vector<double> samples;
        double quality;
        std::string meter;
    };
    // Disconnected and error give 0 whatever was measured before. Otherwise the last sample
    // counts, limited to 1.0, so {0.92, 0.56} gives 0.56. Without samples the state supplies a
    // value: 0.92 when tethered, 0.48 while connecting or reconnecting. The meter follows from the
    // quality: 0.82 is already Stable, 0.5 still Watch and 0.48 Unstable.
    const std::vector<Case> cases = {
        {State::tethered, {0.92, 0.56}, 0.56, "Watch"},
        {State::tethered, {}, 0.92, "Stable"},
        {State::connecting, {}, 0.48, "Unstable"},
        {State::reconnecting, {}, 0.48, "Unstable"},
        {State::tethered, {0.82}, 0.82, "Stable"},
        {State::tethered, {0.5}, 0.5, "Watch"},
        {State::tethered, {0.2}, 0.2, "Unstable"},
        {State::tethered, {1.4}, 1.0, "Stable"},
        {State::disconnected, {0.92}, 0, "Disconnected"},
        {State::error, {0.92}, 0, "Disconnected"},
    };
    for (const auto& each : cases) {
        const auto health = helperLinkHealth(helperRecordHealth(each.state, each.samples));
        EXPECT_EQ(health.quality, each.quality) << toRawValue(each.state);
        EXPECT_EQ(health.meterText, each.meter) << toRawValue(each.state);
        EXPECT_EQ(health.tetherState, toRawValue(each.state));
    }
}

TEST(HelperLinkHealth, SendsTheNewestEighteenSamplesAndTheLabels) {
    std::vector<double> samples;
    for (int index = 0; index < 25; ++index) {
        samples.push_back(index / 100.0);
    }
    // One value below and one above the range from 0 to 1. The low one is the oldest and falls
    // away with the cut to 18 samples; the high one is the newest and must arrive as 1.0.
    samples.front() = -0.5;
    samples.back() = 1.7;
    auto health = helperRecordHealth(CameraConnectionTetherState::tethered, samples);
    health.dropCount = 3;
    health.wiredLabel = "  ";
    health.connectionDetailLabel = " 10 Gbps Link\n";

    const auto sent = helperLinkHealth(health);
    ASSERT_TRUE(sent.normalizedSamples);
    ASSERT_EQ(sent.normalizedSamples->size(), 18u);
    // Of the samples 0 to 24 the last 18 are sent, so the first one kept is number 7, which is
    // 0.07.
    EXPECT_EQ(sent.normalizedSamples->front(), 0.07);
    EXPECT_EQ(sent.normalizedSamples->back(), 1.0);
    EXPECT_EQ(sent.connectionType, "wired");
    // A label of spaces counts as missing and is replaced by a default, while the detail label has
    // no default and is left out when blank, as seen further down.
    EXPECT_EQ(sent.connectionLabel, "Wired");
    EXPECT_EQ(sent.detailLabel, "10 Gbps Link");
    EXPECT_EQ(sent.sampleLabel, "STABILITY \u00b7 LAST 3 MIN");
    EXPECT_EQ(sent.dropCount, 3);

    health.linkSamples.clear();
    health.wiredLabel = "USB-C";
    health.connectionDetailLabel = " ";
    const auto bare = helperLinkHealth(health);
    // No samples are sent as an empty list, which is not the same as leaving the field out.
    EXPECT_EQ(bare.normalizedSamples, std::vector<double>{});
    EXPECT_EQ(bare.connectionLabel, "USB-C");
    EXPECT_FALSE(bare.detailLabel);
}

TEST(HelperSettingsDrift, ComparesTheExposureValuesOfACameraThatIsThere) {
    // These two differ in ISO and lens only. The cases can therefore switch a single difference on
    // or off.
    const CameraSettings live{.iso = "400", .shutter = "1/125", .aperture = "5.6", .lens = "-"};
    const CameraSettings saved{.iso = "200", .shutter = "1/125", .aperture = "5.6", .lens = "x"};
    using State = HelperConnectionState;
    struct Case {
        std::string name;
        State state;
        CameraSettings current;
        std::optional<CameraSettings> saved;
        bool drifting;
    };
    // Takes the settings by value and returns the changed copy, so the shared base values stay as
    // they are for the other cases.
    auto withShutter = [](CameraSettings values, std::string shutter) {
        values.shutter = std::move(shutter);
        return values;
    };
    auto withIso = [](CameraSettings values, std::string iso) {
        values.iso = std::move(iso);
        return values;
    };
    // Drift needs an active or standby camera and a value present on both sides. A dash or an
    // empty text is a missing value and is skipped on its own: with the saved shutter missing,
    // 1/60 is not compared. "ISO 200" and "200" are equal, as the comparison looks past the
    // prefix.
    const std::vector<Case> cases = {
        {"iso differs, active", State::active, live, saved, true},
        {"iso differs, standby", State::standby, live, saved, true},
        {"iso differs, disconnected", State::disconnected, live, saved, false},
        {"iso differs, unassigned", State::unassigned, live, saved, false},
        {"no saved settings", State::active, live, std::nullopt, false},
        {"no current values", State::active, CameraSettings{"-", "", "-", ""}, saved, false},
        {"same values written otherwise", State::active, withIso(live, "ISO 200"), saved, false},
        {"saved shutter missing is skipped", State::active,
         withShutter(withIso(live, "200"), "1/60"), withShutter(saved, "-"), false},
        {"shutter differs", State::active, withShutter(withIso(live, "200"), "1/60"), saved, true},
        {"lens is not compared", State::active, withIso(live, "200"), saved, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(helperSettingsDrift(each.state, each.current, each.saved), each.drifting)
            << each.name;
    }
}

}  // namespace
}  // namespace lumora
