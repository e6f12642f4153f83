#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::platform {

struct RunningApplication {
    std::string localizedName;
    std::optional<std::string> bundleIdentifier;
    std::int32_t processID = 0;
    bool isActive = false;

    bool operator==(const RunningApplication&) const = default;
};

// The desktop: running applications, opening URLs and files, showing items in the file
// manager. Applications living inside this process (the simulated Capture One) register
// themselves and are listed before the system's own, exactly like any other application.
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

    // `describe` is asked at every listing, so the application reports its current state.
    Registration registerApplication(std::function<RunningApplication()> describe,
                                     std::function<bool()> activate);

    virtual bool openURL(std::string_view url) = 0;
    virtual bool openFile(const std::filesystem::path& file) = 0;
    // Shows the items selected in the file manager.
    virtual bool revealInFileManager(const std::vector<std::filesystem::path>& items) = 0;

protected:
    virtual std::vector<RunningApplication> systemApplications() const = 0;
    virtual bool activateSystemApplication(std::int32_t processID) = 0;

private:
    struct InProcessApplication {
        std::uint64_t token = 0;
        std::function<RunningApplication()> describe;
        std::function<bool()> activate;
    };

    void unregister(std::uint64_t token);

    mutable std::mutex mutex_;
    std::vector<InProcessApplication> inProcess_;
    std::uint64_t nextToken_ = 1;
};

}  // namespace lumora::platform
