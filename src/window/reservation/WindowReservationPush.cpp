#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "text/Text.h"
#include "window/reservation/WindowReservationManager.h"

namespace lumora {

using platform::ForeignWindowInfo;
using platform::ForeignWindowType;
using reservation::frameChangeTolerance;
using reservation::framesNearlyEqual;

// ---- Window tests

std::optional<ForeignWindowInfo> WindowReservationManager::guardedInfo(WindowId window) const {
    auto info = services_.foreignWindows.describe(window);
    if (!info || info->processID < 1 || info->processID == services_.ownPid) {
        return std::nullopt;
    }
    return info;
}

bool WindowReservationManager::isManageableWindow(WindowId window) const {
    const auto info = guardedInfo(window);
    if (!info) {
        return false;
    }
    // Dialogs, menus and tool palettes are left alone; a window that does not say what it is
    // counts as an ordinary one.
    return info->type != ForeignWindowType::other || isQuickLookWindow(window);
}

bool WindowReservationManager::isQuickLookWindow(WindowId window) const {
    const auto info = services_.foreignWindows.describe(window);
    if (!info) {
        return false;
    }
    if (text::lowercased(info->title).find("quick look") != std::string::npos) {
        return true;
    }
    if (info->processID > 0) {
        if (const auto application = runningApplication(info->processID)) {
            return isQuickLookApplication(*application);
        }
    }
    return false;
}

bool WindowReservationManager::isQuickLookApplication(
    const platform::ForeignApplication& application) {
    return text::lowercased(application.bundleIdentifier).find("quicklook") != std::string::npos ||
           text::lowercased(application.name).find("quick look") != std::string::npos;
}

// The application's windows, then its active window, each once.
std::vector<platform::ForeignWindowId> WindowReservationManager::applicationWindows(
    ProcessID pid) const {
    auto windows = services_.foreignWindows.windows(pid);
    if (const auto active = services_.foreignWindows.activeWindow(pid)) {
        windows.push_back(*active);
    }
    std::vector<WindowId> distinct;
    for (const WindowId window : windows) {
        if (std::find(distinct.begin(), distinct.end(), window) == distinct.end()) {
            distinct.push_back(window);
        }
    }
    return distinct;
}

// ---- Registration for move and resize events (main thread)

void WindowReservationManager::observeWindow(WindowId window, ProcessID pid) {
    if (pid == services_.ownPid || !guardedInfo(window) || !isManageableWindow(window) ||
        isQuickLookWindow(window)) {
        return;
    }
    auto& keys = observedWindowKeysByPid_[pid];
    if (!keys.insert(window).second) {
        return;
    }
    // Without the window's events a later pass tries again.
    if (!services_.foreignWindows.watchWindow(window)) {
        keys.erase(window);
    }
}

void WindowReservationManager::observeApplicationWindows(ProcessID pid) {
    if (!isRunning_) {
        return;
    }
    for (const WindowId window : applicationWindows(pid)) {
        observeWindow(window, pid);
    }
}

// ---- Frames (reservation queue)

std::optional<Rect> WindowReservationManager::readWindowFrame(
    WindowId window, bool requireRunning, const reservation::ScreenLayout& layout) const {
    if ((requireRunning && !isRunning_) || !guardedInfo(window)) {
        return std::nullopt;
    }
    const auto frame = services_.foreignWindows.frame(window);
    if (!frame) {
        return std::nullopt;
    }
    return reservation::globalFrameFromDisplay(layout, *frame);
}

void WindowReservationManager::setWindowFrame(WindowId window, bool requireRunning,
                                              const Rect& target,
                                              const reservation::ScreenLayout& layout) {
    if (requireRunning && !isRunning_) {
        return;
    }
    const auto info = guardedInfo(window);
    const auto current = readWindowFrame(window, requireRunning, layout);
    if (!info || !current) {
        return;
    }
    auto differs = [](double a, double b) { return std::abs(a - b) > frameChangeTolerance; };
    const bool sizeDiffers =
        differs(current->width, target.width) || differs(current->height, target.height);
    if (!sizeDiffers && !differs(current->x, target.x) && !differs(current->y, target.y)) {
        return;
    }
    noteSelfMutation(info->processID);
    auto& windows = services_.foreignWindows;
    // The window system counts in its own pixels; on a scaled screen they are not our points.
    const Rect displayTarget = reservation::displayFrameFromGlobal(layout, target);
    if (sizeDiffers) {
        if (!windows.setSize(window, {displayTarget.width, displayTarget.height})) {
            return;
        }
        // The window system applies a write later: a slow answer is no refusal.
        windows.awaitConfigured(window, configureWait);
    }
    Rect placed = target;
    if (const auto frame = windows.frame(window)) {
        placed = reservation::globalFrameFromDisplay(layout, *frame);
    }
    // A window that sizes itself in steps (a terminal by character cells) takes the largest
    // size of its steps within the one asked for: it fits the target and is moved. Only a
    // window that stays larger keeps its place, where moving it alone would not clear the strip.
    if (placed.width > target.width + frameChangeTolerance ||
        placed.height > target.height + frameChangeTolerance) {
        return;
    }
    // Its top-left corner goes where the target's is, as the window system places windows.
    const Rect destination = reservation::displayFrameFromGlobal(
        layout, {target.x, target.maxY() - placed.height, placed.width, placed.height});
    windows.setPosition(window, {destination.x, destination.y});
    windows.awaitConfigured(window, configureWait);
}

void WindowReservationManager::pushApplicationWindows(ProcessID pid, const PushContext& context) {
    if (!isCurrent(context.revision) || pid < 1 || pid == services_.ownPid) {
        return;
    }
    const auto windows = applicationWindows(pid);
    for (const WindowId window : windows) {
        if (!isCurrent(context.revision)) {
            return;
        }
        pushWindow(window, context);
    }
}

void WindowReservationManager::pushWindow(WindowId window, const PushContext& context) {
    if (!isCurrent(context.revision)) {
        return;
    }
    const auto info = guardedInfo(window);
    // A fullscreen window is the window manager's to place, also as it leaves fullscreen.
    if (!info || !isManageableWindow(window) || info->minimized || info->fullscreen) {
        return;
    }
    const auto current = readWindowFrame(window, true, context.layout);
    if (!current || context.reserved.isEmpty() || !isCurrent(context.revision)) {
        return;
    }
    const Rect target = reservation::targetFrame(context.layout, context.expandLargeWindows,
                                                 *current, context.reserved);
    const auto before = framesBeforeTheBand_.extract(window);
    if (framesNearlyEqual(target, *current, frameChangeTolerance)) {
        // The window manager moved it out of the band itself: it goes back all the same. (A
        // maximised one the window manager fits to the work area again by itself.)
        if (before && !info->maximized &&
            !framesNearlyEqual(before.mapped(), *current, frameChangeTolerance)) {
            managedWindowFrames_.try_emplace(ManagedWindowKey{info->processID, window},
                                             ManagedWindowFrame{window, before.mapped(), *current});
        }
        return;
    }
    if (info->maximized &&
        reservation::bandOverlapDepth(context.layout, *current, context.reserved) <=
            reservation::maximizedBorderAllowance) {
        return;
    }
    const ManagedWindowKey key{info->processID, window};
    const Rect original = before ? before.mapped() : *current;
    const auto [record, isNew] =
        managedWindowFrames_.try_emplace(key, ManagedWindowFrame{window, original, *current});
    if (info->maximized) {
        // Where no reservation of the desktop's keeps the band free (an edge that adjoins
        // another monitor), a maximised window covers it, and the window manager ignores a
        // maximised window's moves: it ends at the strip as an ordinary window instead.
        noteSelfMutation(info->processID);
        if (!services_.foreignWindows.setMaximized(window, false)) {
            if (isNew) {
                managedWindowFrames_.erase(record);
            }
            return;
        }
        services_.foreignWindows.awaitConfigured(window, configureWait);
        if (!record->second.unmaximizedFrame) {
            record->second.unmaximizedFrame =
                readWindowFrame(window, true, context.layout).value_or(*current);
        }
    }
    setWindowFrame(window, true, target, context.layout);
    const auto after = readWindowFrame(window, true, context.layout);
    if (after && !framesNearlyEqual(*after, *current, frameChangeTolerance)) {
        record->second.lastAppliedFrame = *after;
    } else if (isNew) {
        managedWindowFrames_.erase(record);
    }
}

void WindowReservationManager::noteFramesBeforeTheBand(const std::set<ProcessID>& pids,
                                                       const PushContext& context) {
    framesBeforeTheBand_.clear();
    for (const ProcessID pid : pids) {
        for (const WindowId window : applicationWindows(pid)) {
            const auto info = guardedInfo(window);
            if (!info || info->minimized || info->fullscreen || info->maximized ||
                !isManageableWindow(window)) {
                continue;
            }
            const auto frame = readWindowFrame(window, true, context.layout);
            if (frame && !framesNearlyEqual(reservation::targetFrame(context.layout, false, *frame,
                                                                     context.reserved),
                                            *frame, frameChangeTolerance)) {
                framesBeforeTheBand_[window] = *frame;
            }
        }
    }
}

void WindowReservationManager::restoreManagedWindows(const reservation::ScreenLayout& layout) {
    framesBeforeTheBand_.clear();
    const auto records = std::exchange(managedWindowFrames_, {});
    // The strip waits for this at stop: an unresponsive window must not freeze it.
    const double deadline = services_.clock.uptime() + restoreTimeLimit;
    std::size_t unreached = 0;
    for (const auto& [key, record] : records) {
        if (services_.clock.uptime() >= deadline) {
            ++unreached;
            continue;
        }
        if (isToGiveBack(record, reservedRectCocoa_, layout)) {
            giveBack(record, layout);
        }
    }
    if (unreached > 0) {
        log::line(
            fmt::format("Window reservation: {} moved window(s) left in place; giving them "
                        "back took longer than {} s",
                        unreached, restoreTimeLimit));
    }
}

void WindowReservationManager::giveBackLeftBehind(const Rect& previous, const Rect& reserved,
                                                  const reservation::ScreenLayout& layout) {
    for (auto record = managedWindowFrames_.begin(); record != managedWindowFrames_.end();) {
        // Where the window was would not cover the new band: only the old one needed it moved.
        const Rect original = reservation::keptOnScreens(layout, record->second.originalFrame);
        const bool clearOfNewBand =
            framesNearlyEqual(reservation::targetFrame(layout, false, original, reserved), original,
                              frameChangeTolerance);
        // A window left off the screens goes back whole wherever the band is now.
        const auto frame = readWindowFrame(record->second.window, false, layout);
        const bool offScreens = frame && !reservation::isWholeOnScreens(layout, *frame);
        if (offScreens || (clearOfNewBand && isToGiveBack(record->second, previous, layout))) {
            giveBack(record->second, layout);
            record = managedWindowFrames_.erase(record);
        } else {
            ++record;
        }
    }
}

bool WindowReservationManager::isToGiveBack(const ManagedWindowFrame& record, const Rect& band,
                                            const reservation::ScreenLayout& layout) const {
    // A window the user has moved since, or that is gone, stays where it is.
    const auto frame = readWindowFrame(record.window, false, layout);
    return frame && (reservation::isWherePushed(*frame, record.lastAppliedFrame, band) ||
                     !reservation::isWholeOnScreens(layout, *frame));
}

void WindowReservationManager::giveBack(const ManagedWindowFrame& record,
                                        const reservation::ScreenLayout& layout) {
    const auto info = guardedInfo(record.window);
    if (info && info->fullscreen) {
        return;
    }
    // A window that was on a monitor that went goes back whole onto one that is there.
    if (!record.unmaximizedFrame) {
        setWindowFrame(record.window, false,
                       reservation::keptOnScreens(layout, record.originalFrame), layout);
        return;
    }
    setWindowFrame(record.window, false,
                   reservation::keptOnScreens(layout, *record.unmaximizedFrame), layout);
    if (info) {
        noteSelfMutation(info->processID);
    }
    services_.foreignWindows.setMaximized(record.window, true);
    services_.foreignWindows.awaitConfigured(record.window, configureWait);
}

}  // namespace lumora
