#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lumora {

class BridgeContext;

// The capture-done script Capture One runs after each capture, registered once per bundle
// identifier.
class CaptureDoneHook final {
public:
    // The hook's file in the storage root's "Scripts" folder.
    static constexpr std::string_view hookFileName = "Lumora_TetherCaptureDone.scpt";

    explicit CaptureDoneHook(BridgeContext& context);

    bool registerCaptureDoneHook(const std::string& bundleIdentifier);
    // The Scripter's helper while its "Auto Export Latest Capture" script is enabled and
    // installed, else the hook.
    std::filesystem::path captureDoneScriptURL(const std::filesystem::path& hook) const;

private:
    // Moves an old copy of the hook out of the Background Scripts folder, so that Capture One
    // does not run it besides the registered one.
    void disableLegacyCaptureDoneHook(const std::filesystem::path& hook) const;
    // The hook in the storage root, moved there from Capture One's Background Scripts folder
    // when only an old copy exists there; none when there is no hook or it cannot be moved.
    std::optional<std::filesystem::path> relocatedCaptureDoneHookURL() const;

    BridgeContext& context_;
    // Held for a whole registration, the registered set's test and change included.
    std::mutex registrationMutex_;
    std::set<std::string> captureDoneHookRegisteredBundleIDs_;
};

}  // namespace lumora
