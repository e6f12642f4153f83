/*
 * Turns a camera read into the values to show, in a fixed order: gaps are filled from the previous
 * values, a doubtful ISO may be held, a value just sent is laid over the result, and each field is
 * normalised. The state is kept per camera key, so a read without a key neither uses nor changes
 * it. The ISO hold looks at the pending acknowledgment before applyPendingAcknowledgment can erase
 * it, so those two steps must not be swapped.
 */
#include "camera/settings/FastLiveReadFilter.h"

#include <chrono>

#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "platform/Clock.h"

namespace lumora {

namespace {

double secondsBetween(Date earlier, Date later) {
    return std::chrono::duration<double>(later - earlier).count();
}

}  // namespace

CameraSettings FastLiveReadFilter::filterFastLiveRead(
    const CameraSettings& read, const std::optional<std::string>& cameraKey,
    std::optional<CameraSettingsReadMode> readMode, const std::optional<CameraSettings>& previous,
    const DisplayedLiveSettings& displayed) {
    const Date now = clock_.now();
    const auto merged = mergedLiveSettings(read, cameraKey ? previous : std::nullopt);
    // Two absent keys compare equal: while no camera is on display, a read without a key still
    // falls back on the displayed values.
    const bool isOnDisplay = displayed.cameraKey == cameraKey;
    const CameraSettings shown = isOnDisplay ? displayed.settings : CameraSettings{};

    auto filtered = merged;
    if (cameraKey) {
        if (readMode == CameraSettingsReadMode::fastPolling && isOnDisplay &&
            shown.hasExposureValues()) {
            filtered.iso = filterSuspiciousISO100(merged, shown, *cameraKey, now);
        } else {
            // Any other read ends the hold, so a later fast read is not judged by an old change
            // time or count.
            pendingFastISOByCameraID_.erase(*cameraKey);
            lastFastNonISOExposureChangeAtByCameraID_.erase(*cameraKey);
        }
        // Stores merged and not filtered: a held ISO is what the strip showed before, not what
        // this read reported.
        verifiedLiveSettingsByCameraID_[*cameraKey] = merged;
    }
    const auto acknowledged = applyPendingAcknowledgment(filtered, cameraKey, now);

    CameraSettings published;
    for (auto field : exposureFields) {
        // A field still without a value keeps the displayed one, but only if this camera is on
        // display; otherwise shown holds defaults, and another camera's values cannot leak in.
        const auto normalised =
            normalizedCameraFieldValue(settingValue(acknowledged, field), field);
        settingValue(published, field) =
            normalised == noCameraValue ? settingValue(shown, field) : normalised;
    }
    // Tests the published aperture, so a zero kept from the display counts too. The lens is then
    // cleared instead of falling back on the one shown.
    if (isZeroAperture(published.aperture)) {
        published.lens = std::string(noCameraValue);
    } else {
        const auto lens = normalizedCameraValue(acknowledged.lens);
        published.lens = lens == noCameraValue ? shown.lens : lens;
    }
    return published;
}

// Returns the ISO as read or the one shown. Say the strip shows ISO 400 at 1/125 and a fast read
// brings 100 at 1/60: 400 is returned and the change time noted. With 1/60 now shown, another 100
// after 0.10 s is still held, as 0.10 is below 0.22; one after 0.25 s is taken.
std::string FastLiveReadFilter::filterSuspiciousISO100(const CameraSettings& merged,
                                                       const CameraSettings& shown,
                                                       const std::string& cameraKey, Date now) {
    const auto readISO = normalizedCameraFieldValue(merged.iso, CameraControlField::iso);
    const auto shownISO = normalizedCameraFieldValue(shown.iso, CameraControlField::iso);
    // Each path that accepts the reading goes through here, so no pending entry outlives it and a
    // later 100 starts afresh.
    const auto takeReading = [&] {
        pendingFastISOByCameraID_.erase(cameraKey);
        return merged.iso;
    };

    // A value the user just sent is expected, whatever the shutter does; the acknowledgment's
    // own expiry is applied later, when it is consumed.
    if (auto acknowledgment = pendingSettingAcknowledgmentByCameraID_.find(cameraKey);
        acknowledgment != pendingSettingAcknowledgmentByCameraID_.end() &&
        acknowledgment->second.field == CameraControlField::iso &&
        normalizedCameraFieldValue(acknowledgment->second.value, CameraControlField::iso) ==
            readISO) {
        return takeReading();
    }
    // With a value missing there is nothing to hold back or to show instead. This returns before
    // an exposure change is noted, so a read with an unchanged ISO does not open the hold window.
    if (readISO == noCameraValue || shownISO == noCameraValue || readISO == shownISO) {
        return takeReading();
    }
    const bool exposureChanged =
        cameraValuesDiffer(merged.shutter, shown.shutter, CameraControlField::shutter) ||
        cameraValuesDiffer(merged.aperture, shown.aperture, CameraControlField::aperture);
    // Noted for any differing ISO, not just 100, because the doubtful 100 may arrive only with the
    // next read.
    if (exposureChanged) {
        lastFastNonISOExposureChangeAtByCameraID_[cameraKey] = now;
    }
    // Fast reads of some bodies report their base ISO while a shutter or aperture change is
    // still settling; no other ISO is ever held.
    if (readISO != "100") {
        return takeReading();
    }
    // A further change while a 100 is pending starts its count and time again.
    if (exposureChanged) {
        pendingFastISOByCameraID_[cameraKey] =
            PendingFastISO{.value = merged.iso, .seenCount = 1, .firstSeenAt = now};
        return shown.iso;
    }
    const auto lastChange = lastFastNonISOExposureChangeAtByCameraID_.find(cameraKey);
    if (lastChange == lastFastNonISOExposureChangeAtByCameraID_.end() ||
        secondsBetween(lastChange->second, now) >= suspiciousISO100HoldInterval) {
        return takeReading();
    }
    auto pending = pendingFastISOByCameraID_.find(cameraKey);
    if (pending != pendingFastISOByCameraID_.end() &&
        normalizedCameraFieldValue(pending->second.value, CameraControlField::iso) == readISO) {
        pending->second.seenCount += 1;
        if (pending->second.seenCount >= suspiciousISO100ConfirmationCount &&
            secondsBetween(pending->second.firstSeenAt, now) >= suspiciousISO100HoldInterval) {
            return takeReading();
        }
        return shown.iso;
    }
    // Reached when the change came with another ISO: 800 and a new shutter are taken, then 100
    // follows 0.1 s later with no entry pending yet.
    pendingFastISOByCameraID_[cameraKey] =
        PendingFastISO{.value = merged.iso, .seenCount = 1, .firstSeenAt = now};
    return shown.iso;
}

CameraSettings FastLiveReadFilter::applyPendingAcknowledgment(
    CameraSettings settings, const std::optional<std::string>& cameraKey, Date now) {
    if (!cameraKey) {
        return settings;
    }
    const auto entry = pendingSettingAcknowledgmentByCameraID_.find(*cameraKey);
    if (entry == pendingSettingAcknowledgmentByCameraID_.end()) {
        return settings;
    }
    const auto& acknowledgment = entry->second;
    // A read at exactly expiresAt still shows the sent value; only a later one drops it.
    if (now > acknowledgment.expiresAt) {
        pendingSettingAcknowledgmentByCameraID_.erase(entry);
        return settings;
    }
    auto& value = settingValue(settings, acknowledgment.field);
    const auto read = normalizedCameraFieldValue(value, acknowledgment.field);
    const auto sent = normalizedCameraFieldValue(acknowledgment.value, acknowledgment.field);
    // Compared in normalised form, so a different spelling of the same value confirms it, and the
    // read's own text is kept. A sent value that normalises to none could not be confirmed and is
    // dropped. The acknowledgment reference points into the erased entry and must not be used
    // afterwards.
    if (sent == noCameraValue || read == sent) {
        pendingSettingAcknowledgmentByCameraID_.erase(entry);
        return settings;
    }
    value = acknowledgment.value;
    return settings;
}

void FastLiveReadFilter::acknowledgeSentValue(const std::string& cameraKey,
                                              CameraControlField field, std::string value) {
    const auto timeout = std::chrono::duration_cast<Date::duration>(
        std::chrono::duration<double>(settingAcknowledgmentTimeout));
    // One entry per camera, whatever the field: sending a shutter while an ISO is pending ends the
    // wait for the ISO.
    pendingSettingAcknowledgmentByCameraID_[cameraKey] = PendingSettingAcknowledgment{
        .field = field, .value = std::move(value), .expiresAt = clock_.now() + timeout};
}

void FastLiveReadFilter::forgetAcknowledgment(const std::string& cameraKey) {
    pendingSettingAcknowledgmentByCameraID_.erase(cameraKey);
}

std::optional<CameraSettings> FastLiveReadFilter::verifiedLiveSettings(
    const std::string& cameraKey) const {
    const auto entry = verifiedLiveSettingsByCameraID_.find(cameraKey);
    if (entry == verifiedLiveSettingsByCameraID_.end()) {
        return std::nullopt;
    }
    return entry->second;
}

}  // namespace lumora
