/*
 * Tests how a camera connection's tether state, link samples and drop count turn into a score, a
 * label and the values for drawing a gauge, chips and sample bars. recentLinkQuality condenses the
 * samples, linkHealthScore brings in tether state and drops, and linkHealthStateLabel names the
 * resulting number. The gauge functions turn such a number into angles, points and widths, so the
 * geometry can be checked without painting. Results of inexact arithmetic are compared with a
 * tolerance, the others exactly.
 */
#include <gtest/gtest.h>

#include "ui/camera/LinkHealth.h"

namespace lumora {
namespace {

using Tether = CameraConnectionTetherState;

// Leaves the cable labels at their defaults, so the score and bar tests vary nothing but state,
// samples and drops.
CameraConnectionHealth healthOf(Tether state, std::vector<double> samples = {}, int drops = 0) {
    return CameraConnectionHealth{
        .tetherState = state, .linkSamples = std::move(samples), .dropCount = drops};
}

TEST(LinkHealthTest, RecentQualityFavoursTheNewestSamples) {
    struct Case {
        std::vector<double> samples;
        std::optional<double> quality;
    };
    // The base is a mean weighted 1, 2, 3 and so on towards the newest sample, as the last row
    // spells out. Low samples then pull the result below that mean: {0.92, 0.4} would average
    // (0.92 + 0.8) / 3 = 0.573, but 0.44 is expected.
    const Case cases[] = {
        {{}, std::nullopt},
        // Three, then two recent lows.
        {{0.92, 0.92, 0.92, 0, 0, 0}, 0.12},
        {{0.92, 0.92, 0.92, 0.92, 0, 0}, 0.28},
        // One recent low that is the newest.
        {{0.92, 0.92, 0.92, 0.92, 0.92, 0.02}, 0.18},
        {{0.92, 0.2}, 0.2},
        {{0.92, 0.4}, 0.44},
        {{0.92, 0.48}, 0.5},
        // A single low among the oldest three caps the weighted mean (0.92 x 19 / 21).
        {{0.92, 0, 0.92, 0.92, 0.92, 0.92}, 0.62},
        {{0.92, 0.92, 0.92, 0.92, 0.92, 0.92}, 0.92},
        // Only the newest six count, each clamped.
        {{0, 0, 0, 1.7, 1.7, 1.7, 1.7, 1.7, 1.7}, 1.0},
        {{0.5, 0.6}, (0.5 + 2 * 0.6) / 3},
    };
    for (const auto& [samples, quality] : cases) {
        const auto found = recentLinkQuality(samples);
        // Presence is asserted first, which ends the test on a mismatch before an empty optional
        // could be dereferenced below.
        ASSERT_EQ(found.has_value(), quality.has_value()) << ::testing::PrintToString(samples);
        if (quality) {
            EXPECT_NEAR(*found, *quality, 1e-9) << ::testing::PrintToString(samples);
        }
    }
}

TEST(LinkHealthTest, ScoreAndLabelFollowTetherSamplesAndDrops) {
    struct Case {
        CameraConnectionHealth health;
        double score;
        const char* label;
    };
    // One drop costs 0.14 (0.92 to 0.78) and three cost 0.42 (0.56 to 0.14). Five cost no more
    // than three, so the penalty is capped. In the last row 0.28 - 2 * 0.14 would be 0, but a
    // tethered link stays at 0.12. Disconnected and error score 0 however good their samples are.
    const Case cases[] = {
        {healthOf(Tether::tethered), 0.92, "Stable"},
        {healthOf(Tether::connecting), 0.56, "Watch"},
        {healthOf(Tether::connecting, {}, 3), 0.14, "Unstable"},
        {healthOf(Tether::connecting, {}, 5), 0.14, "Unstable"},
        {healthOf(Tether::tethered, {}, 1), 0.78, "Watch"},
        {healthOf(Tether::disconnected, {0.92, 0.92}), 0, "No Link"},
        {healthOf(Tether::error, {0.92}), 0, "No Link"},
        {healthOf(Tether::tethered, {0.92, 0.92, 0.92, 0, 0, 0}), 0.12, "Unstable"},
        {healthOf(Tether::reconnecting, {0.92, 0.48}), 0.5, "Watch"},
        // The floor holds after drops.
        {healthOf(Tether::tethered, {0.92, 0.92, 0.92, 0.92, 0, 0}, 2), 0.12, "Unstable"},
    };
    for (const auto& [health, score, label] : cases) {
        const double found = linkHealthScore(health);
        EXPECT_NEAR(found, score, 1e-9) << toRawValue(health.tetherState) << " " << label;
        EXPECT_EQ(linkHealthStateLabel(found), label) << score;
    }
    // The edges are not alike: 0.05 still belongs to the label below, while 0.5 and 0.82 already
    // belong to the label above.
    const std::pair<double, const char*> bounds[] = {
        {0.05, "No Link"}, {0.051, "Unstable"}, {0.5, "Watch"}, {0.82, "Stable"}};
    for (const auto& [score, label] : bounds) {
        EXPECT_EQ(linkHealthStateLabel(score), label) << score;
    }
}

TEST(LinkHealthTest, NeedleSweepsFromMinus72To55) {
    // The angle is -72 + 127 * value, so 0.92 gives 44.84, and values outside 0 to 1 stop at the
    // ends. With no value the needle rests in the middle, at the same -8.5 as 0.5.
    const std::pair<std::optional<double>, double> cases[] = {
        {std::nullopt, -8.5}, {0.0, -72}, {-0.4, -72}, {0.5, -8.5},
        {0.92, 44.84},        {1.0, 55},  {1.3, 55},
    };
    for (const auto& [value, angle] : cases) {
        EXPECT_NEAR(linkHealthNeedleAngle(value), angle, 1e-9) << value.value_or(-1);
    }
}

TEST(LinkHealthTest, GaugeLayersOfTheFullAndTheSmallMeter) {
    // The sizes go with the fourth argument, 6 here: the zone inset is half of it, and the needle
    // width is 0.3 times it. The centre lies one zone inset above the bottom edge, 46 - 3 = 43.
    const auto full = linkHealthGaugeLayout(70, 46, 0.92, 6, true);
    EXPECT_EQ(full.centre, (LinkHealthPoint{35, 43}));
    EXPECT_DOUBLE_EQ(full.hubDiameter, 7.5);
    EXPECT_DOUBLE_EQ(full.zoneInset, 3);
    EXPECT_NEAR(full.haloWidth, 3.12, 1e-9);
    EXPECT_DOUBLE_EQ(full.haloOpacity, 0.48);
    EXPECT_NEAR(full.needleTipInset, 6.3, 1e-9);
    EXPECT_NEAR(full.needleWidth, 1.8, 1e-9);
    EXPECT_DOUBLE_EQ(full.needleOpacity, 1);
    EXPECT_NEAR(full.hubRingWidth, 0.72, 1e-9);
    EXPECT_DOUBLE_EQ(full.hubRingOpacity, 0.42);

    // At this size the minimums take over. The full meter's ratios would give a needle of 3 * 0.3
    // = 0.9 and a hub ring of 3 * 0.12 = 0.36, but 1.5 and 0.5 are expected.
    const auto mini = linkHealthGaugeLayout(28, 16, std::nullopt, 3, false);
    EXPECT_FALSE(mini.showsHalo);
    EXPECT_DOUBLE_EQ(mini.hubDiameter, 4);
    EXPECT_DOUBLE_EQ(mini.needleAngle, -8.5);
    EXPECT_DOUBLE_EQ(mini.needleWidth, 1.5);
    EXPECT_DOUBLE_EQ(mini.needleOpacity, 0.44);
    EXPECT_DOUBLE_EQ(mini.hubRingWidth, 0.5);
    EXPECT_DOUBLE_EQ(mini.hubRingOpacity, 0.2);
}

TEST(LinkHealthTest, ZonesOverlapAndArcsStayInsideTheHalfCircle) {
    // Neighbouring zones share 0.01 of the sweep, such as 0.328 to 0.338, so no gap opens where
    // two colours meet.
    const auto& zones = linkHealthZones();
    EXPECT_EQ(zones[0], (LinkHealthZone{0, 0.338, linkHealthRed}));
    EXPECT_EQ(zones[1], (LinkHealthZone{0.328, 0.672, linkHealthAmber}));
    EXPECT_EQ(zones[2], (LinkHealthZone{0.662, 1.0, linkHealthGreen}));

    // The centre sits on the bottom edge, and the radius is the smaller of half the width and the
    // height: here 32 against 40.
    EXPECT_EQ(linkHealthArc(64, 40, 0.2, 0.6), (LinkHealthArc{{32, 40}, 32, 0.2, 0.6}));
    // Radius is bound by the height in a wide frame; progress is clamped, end never before start.
    EXPECT_EQ(linkHealthArc(100, 20, -1, 0.1), (LinkHealthArc{{50, 20}, 20, 0, 0.1}));
    EXPECT_EQ(linkHealthArc(100, 20, 0.7, 0.3), (LinkHealthArc{{50, 20}, 20, 0.7, 0.7}));
}

TEST(LinkHealthTest, NeedleRunsFromTheBaseTowardsItsAngle) {
    // Angle 0 points straight up and 90 to the right. Since y grows downwards, the tip's y is the
    // base's y minus the length. The insets 3 and 6.3 are those the full gauge layout gives above.
    const auto up = linkHealthNeedleLine(70, 46, 0, 3, 6.3);
    EXPECT_EQ(up.base, (LinkHealthPoint{35, 43}));
    // min(46 - 6, 64 x 0.5) - 6.3 = 25.7
    EXPECT_NEAR(up.tip.x, 35, 1e-9);
    EXPECT_NEAR(up.tip.y, 43 - 25.7, 1e-9);
    const auto right = linkHealthNeedleLine(70, 46, 90, 3, 6.3);
    EXPECT_NEAR(right.tip.x, 35 + 25.7, 1e-9);
    EXPECT_NEAR(right.tip.y, 43, 1e-9);
    // A tiny frame keeps a needle of 4.
    const auto tiny = linkHealthNeedleLine(6, 4, 0, 1.5, 3.15);
    EXPECT_NEAR(up.base.y - up.tip.y, 25.7, 1e-9);
    // The formula would give min(4 - 3, 3 * 0.5) - 3.15 = -2.15, a needle pointing backwards, so
    // the minimum length of 4 applies.
    EXPECT_NEAR(tiny.base.y - tiny.tip.y, 4, 1e-9);
}

TEST(LinkHealthTest, AccessibilityValueReadsWholePercent) {
    // Halves round up, so 12.5 becomes 13. A missing value reads "Unavailable", which keeps it
    // apart from a real 0 percent.
    EXPECT_EQ(linkHealthAccessibilityValue(0.64), "64 percent");
    EXPECT_EQ(linkHealthAccessibilityValue(0.125), "13 percent");
    EXPECT_EQ(linkHealthAccessibilityValue(0.0), "0 percent");
    EXPECT_EQ(linkHealthAccessibilityValue(std::nullopt), "Unavailable");
}

TEST(LinkHealthTest, ChipsForCableSpeedAndTether) {
    auto health = healthOf(Tether::tethered);
    // Captures health by reference, so each call sees the labels as last changed below.
    auto titles = [&] {
        std::vector<std::string> found;
        for (const auto& chip : linkHealthChips(health)) {
            found.push_back(chip.title);
        }
        return found;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"Wired", "Tethered"}));
    health.wiredLabel = "  ";
    EXPECT_EQ(titles(), (std::vector<std::string>{"Wired", "Tethered"}));
    health.wiredLabel = "cAbLe oK";
    health.connectionDetailLabel = " USB 2\n";
    // The generic "cable ok", in whatever case, gives way to the known speed and leaves one chip
    // for both. A specific name such as "USB-C" keeps its own chip beside the speed.
    EXPECT_EQ(titles(), (std::vector<std::string>{"480 Mbps Link", "Tethered"}));
    health.wiredLabel = " USB-C ";
    health.connectionDetailLabel = "Thunderbolt";
    EXPECT_EQ(titles(), (std::vector<std::string>{"USB-C", "Thunderbolt", "Tethered"}));

    // Relies on the labels set just above: they give cable, speed and tether in that order, so
    // index 1 exists and is the speed chip.
    const auto cable = linkHealthChips(health)[0];
    EXPECT_EQ(cable.foreground, makeSRGBColor(0.58, 0.78, 1.0));
    EXPECT_EQ(cable.background, (SrgbColor{0.18, 0.42, 0.8, 0.24}));
    EXPECT_FALSE(cable.dot.has_value());
    const auto speed = linkHealthChips(health)[1];
    EXPECT_EQ(speed.foreground, (SrgbColor{1, 1, 1, 0.72}));
    EXPECT_EQ(speed.background, (SrgbColor{1, 1, 1, 0.08}));

    const std::tuple<Tether, const char*, SrgbColor> states[] = {
        {Tether::tethered, "Tethered", {0.18, 0.82, 0.5}},
        {Tether::connecting, "Connecting", {0.96, 0.55, 0.13}},
        {Tether::reconnecting, "Reconnecting", {0.96, 0.55, 0.13}},
        {Tether::disconnected, "Disconnected", {0.94, 0.32, 0.3}},
        {Tether::error, "Error", {0.94, 0.32, 0.3}},
    };
    // The tether chip comes last, hence back(). One state colour serves its text and dot, and the
    // background repeats it at an opacity of 0.13.
    for (const auto& [state, title, colour] : states) {
        health.tetherState = state;
        const auto tether = linkHealthChips(health).back();
        EXPECT_EQ(tether.title, title);
        EXPECT_EQ(tether.foreground, colour) << title;
        EXPECT_EQ(tether.background, (SrgbColor{colour.red, colour.green, colour.blue, 0.13}));
        EXPECT_EQ(tether.dot, colour) << title;
    }
}

TEST(LinkHealthTest, SpeedLabelsInTheirDisplayForm) {
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {" \n", std::nullopt},
        {"10G", "10 Gbps Link"},
        {"10g cable", "10 Gbps Link"},
        {"10 Gbps Link", "10 Gbps Link"},
        {"5G", "5 Gbps Link"},
        {"5G Cable", "5 Gbps Link"},
        {"5 gbps link", "5 Gbps Link"},
        {" USB 2 ", "480 Mbps Link"},
        {"480 Mbps Link", "480 Mbps Link"},
        {"USB", "USB Link"},
        {" Thunderbolt ", "Thunderbolt"},
    };
    // Known speeds are recognised regardless of case, outer spaces or a trailing "cable" and
    // brought to one spelling. Other text is kept, only trimmed, and a blank detail gives no label
    // at all.
    for (const auto& [detail, label] : cases) {
        CameraConnectionHealth health{.connectionDetailLabel = detail};
        EXPECT_EQ(linkHealthSpeedLabel(health), label) << detail.value_or("(none)");
    }
}

TEST(LinkHealthTest, BarsShowTheNewest18SamplesAndStubsUpToEight) {
    // A bar's height is 14 * quality + 4 after clamping, so -2 gives 4. The three stubs are 6.52
    // high, taller than that worst real sample, so only the last field tells a stub from a sample.
    const auto few = linkSampleBars(healthOf(Tether::tethered, {0.92, 0.55, 0.3, 0.1, -2}));
    ASSERT_EQ(few.size(), 8u);
    EXPECT_EQ(few[0], (LinkSampleBar{0.92 * 14 + 4, linkHealthGreen, true}));
    EXPECT_EQ(few[1].colour, linkHealthYellow);
    EXPECT_EQ(few[2].colour, linkHealthOrange);
    EXPECT_EQ(few[3].colour, linkHealthRed);
    EXPECT_EQ(few[4], (LinkSampleBar{4, linkHealthRed, true}));
    for (std::size_t index = 5; index < 8; ++index) {
        EXPECT_EQ(few[index], (LinkSampleBar{6.52, SrgbColor{1, 1, 1, 0.08}, false}));
    }

    // The oldest 12 samples are 0.2 and the newest 18 are 0.9, so a single 0.2 in the result would
    // mean that the wrong end was kept.
    std::vector<double> thirty(30, 0.2);
    for (std::size_t index = 12; index < 30; ++index) {
        thirty[index] = 0.9;
    }
    const auto many = recentLinkSamples(healthOf(Tether::tethered, thirty));
    EXPECT_EQ(many, std::vector<double>(18, 0.9));
    EXPECT_EQ(linkSampleBars(healthOf(Tether::tethered, thirty)).size(), 18u);

    // The limits 0.68 and 0.3 belong to the better colour. A missing quality takes the faint white
    // of the stubs, not the red of a bad sample.
    const std::pair<std::optional<double>, SrgbColor> colours[] = {
        {std::nullopt, {1, 1, 1, 0.08}},
        {1.4, linkHealthGreen},
        {0.68, linkHealthGreen},
        {0.5, linkHealthYellow},
        {0.3, linkHealthOrange},
        {0.29, linkHealthRed},
        {-1, linkHealthRed},
    };
    for (const auto& [quality, colour] : colours) {
        EXPECT_EQ(linkSampleBarColor(quality), colour) << quality.value_or(-9);
    }
}

}  // namespace
}  // namespace lumora
