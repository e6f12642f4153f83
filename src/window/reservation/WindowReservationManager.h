#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/ForeignWindows.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/SerialQueueFactory.h"
#include "window/WindowReservation.h"
#include "window/reservation/ReservationGeometry.h"

namespace lumora {

struct WindowReservationManagerServices {
    platform::ForeignWindows& foreignWindows;
    const platform::Screens& screens;
    platform::RunLoop& runLoop;
    // Its uptime paces the suppression of our own changes and bounds the restore.
    platform::Clock& clock;
    const platform::SerialQueueFactory& queues;
    std::int32_t ownPid = 0;
    // Lower case; another running copy of this application is never touched.
    std::optional<std::string> ownBundleIdentifier;
};

// Keeps the strip's rectangle free: other applications' windows that overlap it are moved (and
// if need be shrunk) beside it, again whenever they come to rest over it, and are given back
// their frames when the reservation stops. The main thread filters events and schedules; every
// read and write of a window runs on the reservation's serial queue.
class WindowReservationManager final : public WindowReservation {
public:
    static constexpr double externalWindowSettleDelay = 0.32;
    static constexpr double selfMutationSuppressionDuration = 1.25;
    static constexpr double maintenanceInterval = 10;
    static constexpr double expandedPassDelay = 0;
    static constexpr double clampedPassDelay = 0.35;
    static constexpr double mousePollInterval = 0.12;
    static constexpr double previewPushDelay = 0.24;
    // How long a write may take to show before it counts as refused.
    static constexpr double configureWait = 0.1;
    // The strip waits for the restore at stop; windows not reached by then stay where they are.
    static constexpr double restoreTimeLimit = 1.5;

    explicit WindowReservationManager(WindowReservationManagerServices services);
    ~WindowReservationManager() override;

    WindowReservationManager(const WindowReservationManager&) = delete;
    WindowReservationManager& operator=(const WindowReservationManager&) = delete;

    // False when the window system cannot be reached; the rectangle is still stored.
    bool start(const Rect& reserved, bool prompt) override;
    void update(const Rect& reserved) override;
    void stop() override;

    bool isRunning() const { return isRunning_; }
    Rect reservedRect() const { return reservedRectCocoa_; }

private:
    using ProcessID = std::int32_t;
    using WindowId = platform::ForeignWindowId;
    using Weak = std::weak_ptr<WindowReservationManager*>;

    struct ManagedWindowKey {
        ProcessID processIdentifier = 0;
        WindowId elementHash = 0;
        auto operator<=>(const ManagedWindowKey&) const = default;
    };
    struct ManagedWindowFrame {
        WindowId window = 0;
        Rect originalFrame;
        Rect lastAppliedFrame;
        // A maximised window is given back maximised, from the frame it had once that ended,
        // so that it keeps its own frame for when the user ends it.
        std::optional<Rect> unmaximizedFrame;
    };
    // What a queued push works against: captured on the main thread when it is enqueued.
    struct PushContext {
        bool expandLargeWindows = false;
        std::uint64_t revision = 0;
        Rect reserved;
        reservation::ScreenLayout layout;
    };

    // ---- Applications and events (main thread)
    void observeRunningApplications();
    void observeApplication(const platform::ForeignApplication& application);
    void forgetApplication(ProcessID pid);
    void observeWindow(WindowId window, ProcessID pid);
    void observeApplicationWindows(ProcessID pid);
    void handleEvent(const platform::ForeignWindowEvent& event);
    void handleWindowEvent(const platform::ForeignWindowEvent& event, WindowId window);
    void handleApplicationWindowEvent(const platform::ForeignWindowEvent& event);
    std::optional<platform::ForeignApplication> runningApplication(ProcessID pid) const;

    // ---- Scheduling (main thread)
    void schedulePush(bool expandLargeWindows, std::uint64_t revision, double delay);
    void runScheduledPush(bool expandLargeWindows, std::uint64_t revision);
    void scheduleSettledWindowPush(ProcessID pid);
    void runSettledWindowPush(ProcessID pid, std::uint64_t generation, std::uint64_t revision);
    void deferPushUntilMouseUp(ProcessID pid);
    void runDeferredPush();
    void scheduleTransientPreviewPush(WindowId window);
    void enqueueWindowPush(WindowId window);
    void enqueueApplicationPush(ProcessID pid, bool expandLargeWindows);
    void cancelScheduledPushes();
    PushContext pushContext(bool expandLargeWindows) const;
    bool isCurrent(std::uint64_t revision) const;
    void scheduleWorkItem(platform::TimerHandle& field, double delay,
                          std::function<void(WindowReservationManager&)> action);

    // ---- Reading and moving windows (reservation queue)
    void pushApplicationWindows(ProcessID pid, const PushContext& context);
    void pushWindow(WindowId window, const PushContext& context);
    void restoreManagedWindows(const reservation::ScreenLayout& layout);
    // The frames of the windows the band covers as the reservation starts.
    void noteFramesBeforeTheBand(const std::set<ProcessID>& pids, const PushContext& context);
    // The band moved from `previous` to `reserved`: the windows it no longer needs moved go back.
    void giveBackLeftBehind(const Rect& previous, const Rect& reserved,
                            const reservation::ScreenLayout& layout);
    // Whether the window is to go back: still where it was put (or slid into the freed band by
    // the window manager), or no longer whole on the screens.
    bool isToGiveBack(const ManagedWindowFrame& record, const Rect& band,
                      const reservation::ScreenLayout& layout) const;
    void giveBack(const ManagedWindowFrame& record, const reservation::ScreenLayout& layout);
    std::optional<Rect> readWindowFrame(WindowId window, bool requireRunning,
                                        const reservation::ScreenLayout& layout) const;
    void setWindowFrame(WindowId window, bool requireRunning, const Rect& target,
                        const reservation::ScreenLayout& layout);

    // ---- Window tests (either thread)
    std::optional<platform::ForeignWindowInfo> guardedInfo(WindowId window) const;
    bool isManageableWindow(WindowId window) const;
    bool isQuickLookWindow(WindowId window) const;
    static bool isQuickLookApplication(const platform::ForeignApplication& application);
    std::vector<WindowId> applicationWindows(ProcessID pid) const;

    // ---- Our own changes silence the window's application for a moment
    void noteSelfMutation(ProcessID pid);
    bool isSelfMutationSuppressed(ProcessID pid);
    void clearSelfMutationSuppression(ProcessID pid);

    WindowReservationManagerServices services_;
    Rect reservedRectCocoa_;
    std::set<ProcessID> observedPids_;
    std::map<ProcessID, std::set<WindowId>> observedWindowKeysByPid_;
    bool isConnected_ = false;
    platform::TimerHandle maintenanceTimer_;
    platform::TimerHandle deferredPushWorkItem_;
    std::set<ProcessID> deferredPushPids_;
    std::vector<platform::TimerHandle> scheduledPushWorkItems_;
    std::map<ProcessID, platform::TimerHandle> settledWindowPushWorkItems_;
    std::map<ProcessID, std::uint64_t> settledWindowPushGenerations_;
    std::map<WindowId, platform::TimerHandle> transientPreviewPushWorkItems_;
    // Used only on the reservation queue.
    std::map<ManagedWindowKey, ManagedWindowFrame> managedWindowFrames_;
    // Where the windows the band covered were before it came, until each is pushed or the
    // reservation stops.
    std::map<WindowId, Rect> framesBeforeTheBand_;
    std::mutex selfMutationSuppressionLock_;
    std::map<ProcessID, double> selfMutationSuppressionsByPid_;
    std::atomic<std::uint64_t> reservationRevision_ = 0;
    std::atomic<bool> isRunning_ = false;
    std::shared_ptr<WindowReservationManager*> lifeline_;
    // Last: destroyed first, so its worker is gone before the state it uses.
    std::unique_ptr<platform::SerialQueue> reservationQueue_;
};

}  // namespace lumora
