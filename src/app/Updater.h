#pragma once

#include <expected>
#include <functional>
#include <string>

namespace lumora {

namespace platform {
class Defaults;
class Prompter;
}  // namespace platform

// What the application needs of a software-update mechanism: a controller created unstarted and
// started at launch, a check the user asks for, an automatic-check setting it owns, and a call
// just before it relaunches the application to install an update.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void startUpdater() = 0;
    // Runs the check and shows its own answer; the application waits for nothing.
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    // On failure the setting stays as it was, and the outcome says why.
    virtual std::expected<void, std::string> setAutomaticallyChecksForUpdates(bool enabled) = 0;
    // Called on the main thread just before an update relaunches the application.
    std::function<void()> updaterWillRelaunchApplication;
};

// On Linux the system's package manager updates Lumora: this updater never downloads or runs
// anything; a check only says where updates come from, and it never relaunches. The automatic
// check setting is kept in the defaults so that it outlives the run.
class PackageManagerUpdater final : public Updater {
public:
    static constexpr const char* checkMessage = "Updates come through your package manager";
    static constexpr const char* checkDetail =
        "Lumora is installed and updated by your system's package manager. Use it to check for "
        "a newer version.";

    static constexpr const char* automaticChecksKey = "automaticallyChecksForUpdates";

    PackageManagerUpdater(platform::Prompter& prompter, platform::Defaults& defaults)
        : prompter_(prompter), defaults_(defaults) {}

    void startUpdater() override { started_ = true; }
    void checkForUpdates() override;
    bool automaticallyChecksForUpdates() const override;
    std::expected<void, std::string> setAutomaticallyChecksForUpdates(bool enabled) override;
    bool isStarted() const { return started_; }

private:
    platform::Prompter& prompter_;
    platform::Defaults& defaults_;
    bool started_ = false;
};

}  // namespace lumora
