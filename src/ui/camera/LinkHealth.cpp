/*
 * Reduces a camera connection's health record to one score and to the texts, colours and geometry
 * that present it. linkHealthScore takes its base from recentLinkQuality, or from the tether state
 * when there are no samples, and subtracts a penalty for drops; linkHealthStateLabel puts the
 * result into words. The gauge functions turn a value into angles and lengths, while chips and
 * bars read the health record directly. The functions keep no state between calls, and samples are
 * clamped to 0...1 by newestSamples before use.
 */
#include "ui/camera/LinkHealth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// A sample this low counts as a lost link.
constexpr double lowSample = 0.05;
constexpr double minimumScore = 0.12;
constexpr double maximumScore = 0.92;

double clampedQuality(double sample) {
    return std::clamp(sample, 0.0, 1.0);
}

// The newest `count` samples, oldest first, clamped.
std::vector<double> newestSamples(const std::vector<double>& samples, std::size_t count) {
    // The size check keeps the iterator from moving before begin() when there are fewer samples
    // than asked for.
    const auto first = samples.size() > count ? samples.end() - static_cast<std::ptrdiff_t>(count)
                                              : samples.begin();
    std::vector<double> newest;
    std::transform(first, samples.end(), std::back_inserter(newest), clampedQuality);
    return newest;
}

struct TetherLook {
    const char* title;
    SrgbColor colour;
};

TetherLook tetherLook(CameraConnectionTetherState state) {
    constexpr SrgbColor tethered = makeSRGBColor(0.18, 0.82, 0.5);
    constexpr SrgbColor waiting = makeSRGBColor(0.96, 0.55, 0.13);
    constexpr SrgbColor lost = makeSRGBColor(0.94, 0.32, 0.3);
    // There is no default label, so compilers can warn when a new state is not handled. The return
    // after the switch covers a value outside the enumerators.
    switch (state) {
        case CameraConnectionTetherState::tethered:
            return {"Tethered", tethered};
        case CameraConnectionTetherState::connecting:
            return {"Connecting", waiting};
        case CameraConnectionTetherState::reconnecting:
            return {"Reconnecting", waiting};
        case CameraConnectionTetherState::disconnected:
            return {"Disconnected", lost};
        case CameraConnectionTetherState::error:
            return {"Error", lost};
    }
    return {"Disconnected", lost};
}

}  // namespace

// The rules run from worst to best and the first match wins: lows among the last three samples,
// then a low or weak newest sample, and the weighted mean for a newest sample of at least 0.5.
std::optional<double> recentLinkQuality(const std::vector<double>& samples) {
    const auto recent = newestSamples(samples, 6);
    if (recent.empty()) {
        return std::nullopt;
    }
    const auto isLow = [](double sample) { return sample <= lowSample; };
    const auto lows = std::ranges::count_if(recent, isLow);
    // With three samples or fewer this is the whole window, so a single low sample gives a count
    // of 1 and falls through to the 0.18 below.
    const auto lastThree = recent.size() > 3 ? recent.end() - 3 : recent.begin();
    const auto recentLows = std::count_if(lastThree, recent.end(), isLow);
    if (recentLows == 3) {
        return 0.12;
    }
    if (recentLows == 2) {
        return 0.28;
    }
    const double last = recent.back();
    if (last <= lowSample) {
        return 0.18;
    }
    if (last < 0.3) {
        return last;
    }
    if (last < 0.5) {
        // A middling newest sample is lifted slightly but held at 0.5: 0.40 gives 0.44, and 0.48
        // gives 0.5.
        return std::min(last + 0.04, 0.5);
    }
    double weighted = 0;
    const auto m = static_cast<double>(recent.size());
    for (std::size_t index = 0; index < recent.size(); ++index) {
        weighted += static_cast<double>(index + 1) * recent[index];
    }
    // Weights grow from 1 for the oldest to m for the newest, and their sum is m(m + 1) / 2. For
    // 0.6, 0.8 and 1.0 that is (0.6 + 1.6 + 3.0) / 6, about 0.87, above the plain mean of 0.8.
    double mean = weighted / (m * (m + 1) / 2);
    if (lows == 1) {
        // One low sample in the window holds the result within the "Watch" range, even when the
        // newer samples are good.
        mean = std::min(mean, 0.62);
    }
    return std::max(std::min(mean, 1.0), minimumScore);
}

double linkHealthScore(const CameraConnectionHealth& health) {
    if (health.tetherState == CameraConnectionTetherState::disconnected ||
        health.tetherState == CameraConnectionTetherState::error) {
        return 0;
    }
    // Without samples the tether state decides: 0.92 when tethered, 0.56 while connecting or
    // reconnecting.
    const double base =
        recentLinkQuality(health.linkSamples)
            .value_or(health.tetherState == CameraConnectionTetherState::tethered ? maximumScore
                                                                                  : 0.56);
    if (base <= lowSample) {
        return 0;
    }
    // Each drop costs 0.14, up to 0.42 from the third on; a negative count costs nothing. A base
    // of 0.92 with one drop scores 0.78, which moves the label from "Stable" to "Watch".
    const double dropPenalty = std::min(std::max(health.dropCount, 0) * 0.14, 0.42);
    return std::clamp(base - dropPenalty, minimumScore, maximumScore);
}

std::string linkHealthStateLabel(double score) {
    if (score <= lowSample) {
        return "No Link";
    }
    if (score >= 0.82) {
        return "Stable";
    }
    if (score >= 0.5) {
        return "Watch";
    }
    return "Unstable";
}

double linkHealthNeedleAngle(std::optional<double> value) {
    if (!value) {
        return -8.5;
    }
    if (*value >= 1) {
        return 55;
    }
    // The sweep of 127 degrees runs from -72 to 55, so 0.5 lands on -8.5, the same place where the
    // needle rests without a value.
    return -72 + 127 * std::max(*value, 0.0);
}

const std::array<LinkHealthZone, 3>& linkHealthZones() {
    static const std::array<LinkHealthZone, 3> zones{{
        {0, 0.338, linkHealthRed},
        {0.328, 0.672, linkHealthAmber},
        {0.662, 1.0, linkHealthGreen},
    }};
    return zones;
}

// The start is clamped first because it is the lower bound for the end, and std::clamp needs its
// bounds in order. A start of 0.7 with an end of 0.2 gives an empty arc at 0.7.
LinkHealthArc linkHealthArc(double width, double height, double startProgress, double endProgress) {
    const double start = std::clamp(startProgress, 0.0, 1.0);
    return LinkHealthArc{
        .centre = {width * 0.5, height},
        .radius = std::min(width * 0.5, height),
        .startProgress = start,
        .endProgress = std::clamp(endProgress, start, 1.0),
    };
}

// For 100 by 50, inset 2 and tip inset 5, the radius is min(46, 48) - 5 = 41; at angle 0 the line
// runs from (50, 48) up to (50, 7). The cosine is subtracted because y grows downwards. In a tiny
// frame the needle keeps a length of 4.
LinkHealthNeedleLine linkHealthNeedleLine(double width, double height, double angleDegrees,
                                          double inset, double tipInset) {
    const double radius =
        std::max(4.0, std::min(height - 2 * inset, (width - 2 * inset) * 0.5) - tipInset);
    const double angle = angleDegrees * std::numbers::pi / 180;
    const LinkHealthPoint base{width * 0.5, height - inset};
    return {base, {base.x + std::sin(angle) * radius, base.y - std::cos(angle) * radius}};
}

// Measures scale with the line width, and the minimums keep thin gauges visible: the needle stops
// shrinking at 1.5, reached at a line width of 5. The halo's tip inset is smaller than the
// needle's, so the halo reaches slightly past the tip. A missing value dims needle and halo.
LinkHealthGaugeLayout linkHealthGaugeLayout(double width, double height,
                                            std::optional<double> value, double lineWidth,
                                            bool showsNeedleHalo) {
    const double lw = lineWidth;
    return LinkHealthGaugeLayout{
        .centre = {width * 0.5, height - lw * 0.5},
        .hubDiameter = std::max(lw * 1.25, 4.0),
        .needleAngle = linkHealthNeedleAngle(value),
        .zoneInset = lw * 0.5,
        .zoneWidth = lw,
        .showsHalo = showsNeedleHalo,
        .haloTipInset = lw * 0.92,
        .haloWidth = std::max(lw * 0.52, 2.5),
        .haloOpacity = value ? 0.48 : 0.2,
        .needleTipInset = lw * 1.05,
        .needleWidth = std::max(lw * 0.3, 1.5),
        .needleOpacity = value ? 1.0 : 0.44,
        .hubRingWidth = std::max(lw * 0.12, 0.5),
        .hubRingOpacity = showsNeedleHalo ? 0.42 : 0.2,
    };
}

std::string linkHealthAccessibilityValue(std::optional<double> value) {
    if (!value) {
        return "Unavailable";
    }
    return std::to_string(std::lround(*value * 100)) + " percent";
}

// Known labels are matched as whole texts, ignoring case. A missing or blank label gives none, and
// linkHealthChips then leaves the speed chip out.
std::optional<std::string> linkHealthSpeedLabel(const CameraConnectionHealth& health) {
    const auto label = trimmedNonEmpty(health.connectionDetailLabel.value_or(""));
    if (!label) {
        return std::nullopt;
    }
    const auto lower = text::lowercased(*label);
    if (lower == "10g" || lower == "10g cable" || lower == "10 gbps link") {
        return "10 Gbps Link";
    }
    if (lower == "5g" || lower == "5g cable" || lower == "5 gbps link") {
        return "5 Gbps Link";
    }
    if (lower == "usb 2" || lower == "480 mbps link") {
        return "480 Mbps Link";
    }
    if (lower == "usb") {
        return "USB Link";
    }
    return label;
}

std::vector<LinkHealthChip> linkHealthChips(const CameraConnectionHealth& health) {
    std::vector<LinkHealthChip> chips;
    // A missing or blank cable label still gets a chip, reading "Wired"; just "Cable OK" in any
    // case drops it.
    const auto cable = trimmedNonEmpty(health.wiredLabel.value_or("")).value_or("Wired");
    if (text::lowercased(cable) != "cable ok") {
        chips.push_back({cable, makeSRGBColor(0.58, 0.78, 1.0),
                         withOpacity(makeSRGBColor(0.18, 0.42, 0.8), 0.24), std::nullopt});
    }
    if (auto speed = linkHealthSpeedLabel(health)) {
        chips.push_back({*speed, whiteAt(0.72), whiteAt(0.08), std::nullopt});
    }
    const auto tether = tetherLook(health.tetherState);
    // Always added, so the list is never empty. This is the one chip with a dot.
    chips.push_back({tether.title, tether.colour, withOpacity(tether.colour, 0.13), tether.colour});
    return chips;
}

std::vector<double> recentLinkSamples(const CameraConnectionHealth& health) {
    return newestSamples(health.linkSamples, 18);
}

SrgbColor linkSampleBarColor(std::optional<double> quality) {
    if (!quality) {
        return whiteAt(0.08);
    }
    if (*quality >= 0.68) {
        return linkHealthGreen;
    }
    if (*quality >= 0.5) {
        return linkHealthYellow;
    }
    if (*quality >= 0.3) {
        return linkHealthOrange;
    }
    return linkHealthRed;
}

std::vector<LinkSampleBar> linkSampleBars(const CameraConnectionHealth& health) {
    constexpr std::size_t minimumBars = 8;
    // The height a sample of 0.18 would have: 0.18 * 14 + 4.
    constexpr double emptySlotHeight = 6.52;
    const auto samples = recentLinkSamples(health);
    std::vector<LinkSampleBar> bars;
    for (const double quality : samples) {
        // Heights run from 4 for quality 0 to 18 for quality 1, so even a lost link leaves a
        // visible bar.
        bars.push_back({quality * 14 + 4, linkSampleBarColor(quality), true});
    }
    // Three samples are followed by five empty slots; eight or more samples get none.
    while (bars.size() < minimumBars) {
        bars.push_back({emptySlotHeight, linkSampleBarColor(std::nullopt), false});
    }
    return bars;
}

}  // namespace lumora
