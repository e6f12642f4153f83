#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NotificationCenter.h"

namespace lumora::platform {

// Posted on the workspace's notification centre when an application has started, on the thread
// that saw it start; the sender (`object`) is its RunningApplication.
inline constexpr std::string_view applicationDidLaunchNotification =
    "WorkspaceApplicationDidLaunch";

struct RunningApplication {
    std::string localizedName;
    std::optional<std::string> bundleIdentifier;
    std::int32_t processID = 0;
    bool isActive = false;

    bool operator==(const RunningApplication&) const = default;
};

// The desktop: running applications, opening URLs and files, showing items in the file
// manager. Applications living inside this process (the simulated Capture One) register
// themselves and are listed before the system's own, exactly like any other application; a
// registration announces the application's launch as the system's applications are announced.
class Workspace {
public:
    // Keeps an in-process application listed until it goes away.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

        void reset();
        explicit operator bool() const { return workspace_ != nullptr; }

    private:
        friend class Workspace;
        Registration(Workspace* workspace, std::uint64_t token)
            : workspace_(workspace), token_(token) {}
        Workspace* workspace_ = nullptr;
        std::uint64_t token_ = 0;
    };

    virtual ~Workspace() = default;

    // In-process applications first (in registration order), then the system's.
    std::vector<RunningApplication> runningApplications() const;
    // Brings the application with that process id to the front; false when it cannot.
    bool activate(std::int32_t processID);

    // `describe` is asked at every listing, so the application reports its current state. The
    // application has just started: applicationDidLaunchNotification is posted for it.
    Registration registerApplication(std::function<RunningApplication()> describe,
                                     std::function<bool()> activate);

    // The workspace's own notifications (applicationDidLaunchNotification).
    NotificationCenter& notificationCenter() const { return notificationCenter_; }

    virtual bool openURL(std::string_view url) = 0;
    virtual bool openFile(const std::filesystem::path& file) = 0;
    // Shows the items selected in the file manager.
    virtual bool revealInFileManager(const std::vector<std::filesystem::path>& items) = 0;

protected:
    virtual std::vector<RunningApplication> systemApplications() const = 0;
    virtual bool activateSystemApplication(std::int32_t processID) = 0;
    // For a system that offers no launch event: announces the applications of this listing of
    // the system's applications that the previous listing did not hold (by process id and name).
    // The first listing only sets what later ones are compared with.
    void announceLaunchesSinceLastListing(const std::vector<RunningApplication>& listing) const;

private:
    struct InProcessApplication {
        std::uint64_t token = 0;
        std::function<RunningApplication()> describe;
        std::function<bool()> activate;
    };

    void unregister(std::uint64_t token);
    void postApplicationDidLaunch(const RunningApplication& application) const;

    mutable std::mutex mutex_;
    std::vector<InProcessApplication> inProcess_;
    std::uint64_t nextToken_ = 1;
    // Thread-safe and no part of what the workspace lists: posting is no change to it.
    mutable NotificationCenter notificationCenter_;
    mutable std::mutex listingMutex_;
    mutable std::optional<std::map<std::int32_t, std::string>> lastListing_;
};

}  // namespace lumora::platform
