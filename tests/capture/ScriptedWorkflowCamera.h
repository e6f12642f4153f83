/*
 * A test double for the workflow camera that needs no device. Each scripted call records its text
 * through one helper, which also runs the test's hook, and then answers from a fixed field or from
 * the front of a reply queue. Capture time passes on the shared clock, so a test controls how long
 * a shot appears to take.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "capture/CaptureWorkflowCamera.h"
#include "platform/Clock.h"

namespace lumora::testing {

// A camera that answers from scripted replies and writes down every step it is asked for, in
// the order asked. Unscripted steps succeed. `onStep` sees each step as it starts, so a test
// can ask the run to stop at an exact point.
class ScriptedWorkflowCamera final : public CaptureWorkflowCamera {
public:
    explicit ScriptedWorkflowCamera(platform::Clock& clock) : clock_(clock) {}

    bool prepared = true;
    // A test sets this to nullopt to act out a camera whose settings cannot be read.
    std::optional<CameraSettings> liveSettings = CameraSettings{"100", "1/125", "8", ""};
    std::map<ExposureBracketDriver, std::vector<std::string>> available = {
        {ExposureBracketDriver::iso, {"Auto", "50", "100", "200", "400", "800", "1600"}},
        {ExposureBracketDriver::shutter, {"1/500", "1/250", "1/125", "1/60", "1/30"}},
    };
    std::optional<std::string> nameFormat = "[Name]_[4 Digit Counter]";
    std::optional<FocusRestoreState> focusState = FocusRestoreState{};
    // The queues are used up front to back, one reply per call. Pushing true, false makes the
    // second write fail, and the third succeeds again because the queue is empty.
    std::deque<bool> writeReplies;
    std::deque<bool> restoreReplies;
    // None is a shot whose file never came.
    std::deque<std::optional<std::string>> captureReplies;
    std::deque<bool> renameReplies;
    std::deque<FocusMoveOutcome> moveReplies;
    bool liveViewStarts = true;
    // Seconds a capture confirmation takes.
    double captureDuration = 1;
    std::function<void(const std::string& step)> onStep;

    std::vector<std::string> steps;
    // Raised before a path is built, so the first confirmed capture is number 146.
    int captureCounter = 145;

    bool prepare(const std::optional<std::string>& documentID,
                 const std::optional<std::string>& cameraIdentifier) override {
        step("prepare " + documentID.value_or("-") + " " + cameraIdentifier.value_or("-"));
        return prepared;
    }
    std::optional<CameraSettings> readLiveSettings() override {
        step("readLiveSettings");
        return liveSettings;
    }
    std::vector<std::string> availableExposureValues(ExposureBracketDriver driver) override {
        step("availableExposureValues " + std::string(toRawValue(driver)));
        // A driver missing from the map gets an empty list, because operator[] inserts one.
        return available[driver];
    }
    std::optional<std::string> captureNameFormat() override {
        step("captureNameFormat");
        return nameFormat;
    }
    // Answers from the current counter without recording a step, so expected step lists must not
    // contain this query.
    CaptureNamingData lastCaptureNaming() override {
        return {captureCounter, 1, std::string("Day2")};
    }
    bool writeExposure(const CameraControlRequest& request) override {
        // ISO and shutter are joined without a separator: ISO 200 alone gives "write 200", shutter
        // 1/60 alone gives "write 1/60".
        step("write " + request.iso.value_or("") + request.shutter.value_or(""));
        return next(writeReplies, true);
    }
    bool restoreExposure(const std::string& value, ExposureBracketDriver driver) override {
        step("restore " + value + " " + std::string(toRawValue(driver)));
        return next(restoreReplies, true);
    }
    std::optional<std::string> captureAndConfirm(const std::function<bool()>& isCancelled,
                                                 const std::function<void()>& progress,
                                                 double wait) override {
        // Cancellation is tested before anything else happens. A skipped capture reports no
        // progress, takes no clock time, uses up no reply and leaves the counter alone.
        if (isCancelled()) {
            step("capture skipped");
            return std::nullopt;
        }
        progress();
        // The wait is cut to whole seconds, so 2.5 is recorded as "capture wait 2".
        step("capture wait " + std::to_string(int(wait)));
        clock_.sleepFor(captureDuration);
        // The counter also advances when the scripted reply is nullopt, so a lost file still uses
        // a number. After one lost shot from 145, the next default path is
        // "/S/Capture/Day2_0147.CR3".
        ++captureCounter;
        const std::string made = "/S/Capture/Day2_0" + std::to_string(captureCounter) + ".CR3";
        return next(captureReplies, std::optional(made));
    }
    bool renameAndTag(const std::string& path, const std::optional<std::string>& newName,
                      std::optional<int> colorTag) override {
        // A missing name or tag is written as "-", which keeps it apart from an empty name or tag
        // 0.
        step("rename " + path + " " + newName.value_or("-") + " " +
             (colorTag ? std::to_string(*colorTag) : "-"));
        return next(renameReplies, true);
    }
    std::optional<FocusRestoreState> prepareFocus(bool openLiveView) override {
        step(openLiveView ? "prepareFocus liveView" : "prepareFocus");
        return focusState;
    }
    FocusMoveOutcome moveFocus(int amount) override {
        step("move " + std::to_string(amount));
        return next(moveReplies, FocusMoveOutcome::moved);
    }
    bool beginLiveView() override {
        step("beginLiveView");
        return liveViewStarts;
    }
    void restoreFocusMode(const FocusRestoreState&) override { step("restoreFocusMode"); }

    // The steps that start with the prefix.
    std::vector<std::string> stepsStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& each : steps) {
            if (each.starts_with(prefix)) {
                found.push_back(each);
            }
        }
        return found;
    }

private:
    // The step is stored before the hook runs, so the hook finds it as the last entry of `steps`.
    // Callers take their reply afterwards, so a hook can still change the answer to the step it is
    // watching.
    void step(std::string text) {
        steps.push_back(text);
        if (onStep) {
            onStep(text);
        }
    }
    template <typename T>
    static T next(std::deque<T>& replies, T unscripted) {
        if (replies.empty()) {
            return unscripted;
        }
        T reply = std::move(replies.front());
        replies.pop_front();
        return reply;
    }

    // Held by reference, so the clock must outlive this camera.
    platform::Clock& clock_;
};

}  // namespace lumora::testing
