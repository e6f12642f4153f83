#pragma once

#include <map>
#include <optional>
#include <string>

#include "model/CameraSettings.h"
#include "model/Date.h"

namespace lumora::platform {
class Clock;
}

namespace lumora {

// A value just sent to the camera, shown in place of the live reading until a read confirms it
// or it expires.
struct PendingSettingAcknowledgment {
    CameraControlField field = CameraControlField::iso;
    // As sent.
    std::string value;
    Date expiresAt = distantPast();

    bool operator==(const PendingSettingAcknowledgment&) const = default;
};

// The values the strip shows and the camera they belong to (none when no camera is on display).
struct DisplayedLiveSettings {
    std::optional<std::string> cameraKey;
    CameraSettings settings;
};

// Sits between what Capture One reads and what the strip shows: fills gaps of a read from the
// camera's previous values, keeps each camera's merged read for the Lock, holds back an ISO of
// "100" that fast reads report while a shutter or aperture change settles, shows a value just
// sent until a read confirms it, and brings every value to its normalised text.
class FastLiveReadFilter {
public:
    static constexpr int suspiciousISO100ConfirmationCount = 2;
    // Seconds.
    static constexpr double suspiciousISO100HoldInterval = 0.22;
    static constexpr double settingAcknowledgmentTimeout = 0.45;

    explicit FastLiveReadFilter(const platform::Clock& clock) : clock_(clock) {}

    // The values to publish for a read of the camera key (none for an unknown camera). No read
    // mode is how a verified write is passed; it counts as a standard read. previous is the
    // camera's last published values.
    CameraSettings filterFastLiveRead(const CameraSettings& read,
                                      const std::optional<std::string>& cameraKey,
                                      std::optional<CameraSettingsReadMode> readMode,
                                      const std::optional<CameraSettings>& previous,
                                      const DisplayedLiveSettings& displayed);

    // A single value was sent to the camera; it replaces an earlier one of that camera.
    void acknowledgeSentValue(const std::string& cameraKey, CameraControlField field,
                              std::string value);
    // The write was not verified, or the camera or session assignment changed.
    void forgetAcknowledgment(const std::string& cameraKey);

    // The last merged read of the camera before the ISO hold and the acknowledgments: what the
    // camera really reports, which the Lock compares with.
    std::optional<CameraSettings> verifiedLiveSettings(const std::string& cameraKey) const;

private:
    struct PendingFastISO {
        std::string value;
        int seenCount = 0;
        Date firstSeenAt = distantPast();
    };

    std::string filterSuspiciousISO100(const CameraSettings& merged, const CameraSettings& shown,
                                       const std::string& cameraKey, Date now);
    CameraSettings applyPendingAcknowledgment(CameraSettings settings,
                                              const std::optional<std::string>& cameraKey,
                                              Date now);

    const platform::Clock& clock_;
    std::map<std::string, CameraSettings> verifiedLiveSettingsByCameraID_;
    std::map<std::string, PendingFastISO> pendingFastISOByCameraID_;
    std::map<std::string, Date> lastFastNonISOExposureChangeAtByCameraID_;
    std::map<std::string, PendingSettingAcknowledgment> pendingSettingAcknowledgmentByCameraID_;
};

}  // namespace lumora
