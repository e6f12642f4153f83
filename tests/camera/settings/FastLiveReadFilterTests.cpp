#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/ExposureFixtures.h"
#include "camera/settings/FastLiveReadFilter.h"
#include "support/TestClock.h"

namespace lumora {
namespace {

using Mode = CameraSettingsReadMode;

using testing::settings;

// A strip that publishes what the filter gives, as the live read does: the published values
// become the shown values and the previous values of the next read.
class FilteredStrip {
public:
    const std::string camera = "serial:0042";

    platform::TestClock clock;
    FastLiveReadFilter filter{clock};
    DisplayedLiveSettings displayed;

    CameraSettings publish(const CameraSettings& read, std::optional<Mode> mode) {
        const std::optional<CameraSettings> previous =
            displayed.cameraKey == camera ? std::optional(displayed.settings) : std::nullopt;
        displayed.settings = filter.filterFastLiveRead(read, camera, mode, previous, displayed);
        displayed.cameraKey = camera;
        return displayed.settings;
    }
};

TEST(FastLiveReadFilterTests, FastReadHoldsISO100WhileAShutterChangeSettles) {
    // Each step: seconds since the start, the fast read, the ISO the strip shows, and the ISO
    // the Lock sees.
    struct Step {
        double at;
        CameraSettings read;
        const char* shownISO;
    };
    const std::vector<Step> steps = {
        {0.0, settings("400", "1/125", "8"), "400"},
        {0.1, settings("100", "1/60", "8"), "400"},
        {0.2, settings("100", "1/60", "8"), "400"},
        {0.3, settings("100", "1/60", "8"), "400"},
        {0.35, settings("100", "1/60", "8"), "100"},
        // Another change, with an ISO other than 100: shown at once.
        {0.4, settings("200", "1/30", "8"), "200"},
        // "ISO 100" is not the text fast reads glitch to.
        {0.5, settings("ISO 100", "1/15", "8"), "ISO 100"},
    };
    FilteredStrip strip;
    double now = 0;
    for (const auto& step : steps) {
        strip.clock.advance(step.at - now);
        now = step.at;
        EXPECT_EQ(strip.publish(step.read, Mode::fastPolling).iso, step.shownISO)
            << "at " << step.at;
        EXPECT_EQ(strip.filter.verifiedLiveSettings(strip.camera)->iso, step.read.iso)
            << "at " << step.at;
    }
}

TEST(FastLiveReadFilterTests, OtherReadsAndAcknowledgedISOAreNotHeld) {
    struct Case {
        const char* name;
        std::optional<Mode> mode;
        bool acknowledgeISO100;
        const char* shownISO;
    };
    const std::vector<Case> cases = {
        {"fast read", Mode::fastPolling, false, "400"},
        {"standard read", Mode::standard, false, "100"},
        {"verified write", std::nullopt, false, "100"},
        {"acknowledged ISO", Mode::fastPolling, true, "100"},
    };
    for (const auto& c : cases) {
        FilteredStrip strip;
        strip.publish(settings("400", "1/125", "8"), Mode::fastPolling);
        if (c.acknowledgeISO100) {
            strip.filter.acknowledgeSentValue(strip.camera, CameraControlField::iso, "100");
            // The hold defers to an acknowledgment that no read has removed yet, even expired.
            strip.clock.advance(1);
        }
        EXPECT_EQ(strip.publish(settings("100", "1/60", "8"), c.mode).iso, c.shownISO) << c.name;
    }

    // A standard read forgets the last change: the next fast "100" is taken at once.
    FilteredStrip strip;
    strip.publish(settings("400", "1/125", "8"), Mode::fastPolling);
    strip.publish(settings("100", "1/60", "8"), Mode::fastPolling);
    strip.publish(settings("400", "1/60", "8"), Mode::standard);
    EXPECT_EQ(strip.publish(settings("100", "1/60", "8"), Mode::fastPolling).iso, "100");
}

TEST(FastLiveReadFilterTests, SentValueShowsUntilConfirmedOrExpired) {
    struct Case {
        const char* name;
        double readAfter;
        const char* readShutter;
        const char* shown;
        // What a later read of "1/60" shows: the acknowledgment is still there or not.
        const char* shownNext;
    };
    const std::vector<Case> cases = {
        {"unconfirmed", 0.2, "1/60", "1/125", "1/125"},
        {"at expiry", 0.45, "1/60", "1/125", "1/60"},
        {"confirmed", 0.2, "1/125", "1/125", "1/60"},
        {"expired", 0.5, "1/60", "1/60", "1/60"},
    };
    for (const auto& c : cases) {
        FilteredStrip strip;
        strip.publish(settings("400", "1/60", "8"), Mode::fastPolling);
        strip.filter.acknowledgeSentValue(strip.camera, CameraControlField::shutter, "1/125");
        strip.clock.advance(c.readAfter);
        EXPECT_EQ(strip.publish(settings("400", c.readShutter, "8"), Mode::fastPolling).shutter,
                  c.shown)
            << c.name;
        EXPECT_EQ(strip.filter.verifiedLiveSettings(strip.camera)->shutter, c.readShutter)
            << c.name;
        strip.clock.advance(c.readAfter < 0.45 ? 0.01 : 0.5);
        EXPECT_EQ(strip.publish(settings("400", "1/60", "8"), Mode::fastPolling).shutter,
                  c.shownNext)
            << c.name;
    }

    FilteredStrip strip;
    strip.publish(settings("400", "1/60", "8"), Mode::fastPolling);
    strip.filter.acknowledgeSentValue(strip.camera, CameraControlField::shutter, "1/125");
    strip.filter.forgetAcknowledgment(strip.camera);
    EXPECT_EQ(strip.publish(settings("400", "1/60", "8"), Mode::fastPolling).shutter, "1/60");
}

TEST(FastLiveReadFilterTests, UnusableFieldsKeepTheShownValue) {
    FilteredStrip strip;
    strip.publish(settings("400", "1/125", "8", "EF 50mm"), Mode::fastPolling);
    // A gap is filled from the camera's previous values; a rejected text from the shown ones.
    EXPECT_EQ(strip.publish(settings("-", "n/a", "5.6", ""), Mode::fastPolling),
              settings("400", "1/125", "5.6", "EF 50mm"));
    EXPECT_EQ(strip.publish(settings(" ISO 200 ", "1/60", "0", "EF 50mm"), Mode::fastPolling),
              settings("ISO 200", "1/60", "0", "-"));

    // A camera that is not on display has nothing to fall back on.
    platform::TestClock clock;
    FastLiveReadFilter filter(clock);
    const DisplayedLiveSettings other{.cameraKey = "serial:7",
                                      .settings = settings("400", "1/125", "8")};
    EXPECT_EQ(filter.filterFastLiveRead(settings("missing value", "1/60", "8", "-"), "serial:9",
                                        Mode::fastPolling, std::nullopt, other),
              settings("", "1/60", "8", ""));
    // The Lock sees what the camera reported, before the display fills anything in.
    EXPECT_EQ(filter.verifiedLiveSettings("serial:9"), settings("missing value", "1/60", "8", "-"));
    EXPECT_EQ(filter.verifiedLiveSettings("serial:7"), std::nullopt);
}

}  // namespace
}  // namespace lumora
