#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mobile/wire/OrvoHelperClientDevice.h"
#include "model/Date.h"
#include "model/HelperDeviceAuthorization.h"
#include "platform/Prompter.h"
#include "platform/RunLoop.h"
#include "workspace/WorkspaceServices.h"

namespace lumora {

namespace platform {
class CredentialStore;
}

class OrvoStorage;
class WorkspaceContext;

enum class HelperDeviceAccessLevel { viewOnly, control };

// "View Only" or "Control".
std::string helperDeviceAccessTitle(HelperDeviceAccessLevel level);

// A device's name as the Mac shows it (alert, status line): one line, where each run of line
// breaks, tabs and other control characters becomes one space, trimmed, and cut to
// kShownDeviceNameLength characters with an ellipsis. A name is whatever the phone sends, so it
// must neither imitate the alert's own text nor fill the screen; the record keeps it as sent.
inline constexpr std::size_t kShownDeviceNameLength = 60;
std::string helperDeviceShownName(std::string_view name);

struct HelperServiceState {
    // Control devices first, then by name (case-insensitive, the user's locale).
    std::vector<HelperDeviceAuthorization> helperDeviceAuthorizations;
};

// The answer to a device's access request: sent bare, without snapshot.
struct HelperAccessReply {
    bool success = false;
    std::string message;

    bool operator==(const HelperAccessReply&) const = default;
};

// What the controller reads and asks of the rest of the strip.
struct HelperServiceHooks {
    // Device Control (the settings' `allowMobileHelperChanges`), read at every use.
    std::function<bool()> deviceControl;
    // Sets Device Control in the settings record and writes it.
    std::function<void(bool)> storeDeviceControl;
    // The computer's name for replies; none: "this computer".
    std::function<std::optional<std::string>()> computerName;
    // Removes a forgotten device's folder grant.
    std::function<void(const std::string& deviceID)> removeFolderAccess;
    // What the service hands each accepted request to: the strip's dispatch.
    HelperCommandHandler commandHandler;
};

// The mobile helper of a strip: the approved devices and their checks, the access alert, the
// Mac-side device management, and the network service of the primary strip with their
// credentials.
class HelperServiceController {
public:
    // An access alert left unanswered this long counts as a denial.
    static constexpr double kAccessAlertDeadline = 120;
    // No access alert opens sooner than this after the previous one was shown, whichever device
    // asks: a peer with the pairing key could otherwise raise one alert after another under a
    // fresh device ID each time.
    static constexpr double kAccessRequestSpacing = 10;
    // A recorded contact is saved again only this long after the previous one, unless
    // something changed.
    static constexpr double kContactRefreshInterval = 30;

    // A null factory: the strip runs without the mobile helper service.
    HelperServiceController(const WorkspaceContext& context, OrvoStorage& storage,
                            HelperServiceFactory makeHelperService, platform::Prompter& prompter,
                            platform::CredentialStore* credentials, HelperServiceHooks hooks);
    ~HelperServiceController();

    const HelperServiceState& state() const { return state_; }
    bool hasHelperServer() const { return helperServer_ != nullptr; }

    void startHelperServer();
    void stopHelperServer();
    // Re-reads the approved devices; a running service gets their credentials.
    void reloadDeviceAuthorizations();
    // Device ID -> token of every record with both.
    HelperCredentialMap helperCredentialMap() const;

    bool isApprovedHelperDevice(const std::optional<OrvoHelperClientDevice>& device) const;
    bool helperDeviceCanControl(const std::optional<OrvoHelperClientDevice>& device) const;
    // Device Control is on and the device has Control.
    bool helperAllowsChanges(const std::optional<OrvoHelperClientDevice>& device) const;
    // Inserts or refreshes the device's record; false (with the status line saying so) when
    // the list could not be saved.
    bool recordHelperDevice(const OrvoHelperClientDevice& device,
                            std::optional<HelperDeviceAccessLevel> level);

    // The `requestAccess` command: answers at once, or once the access alert is answered.
    void handleRequestAccess(const std::optional<OrvoHelperClientDevice>& device,
                             std::function<void(HelperAccessReply)> reply);

    void setAllowMobileHelperChanges(bool allowed);
    void setHelperDeviceControl(const std::string& deviceID, bool canControl);
    void forgetHelperDevice(const std::string& deviceID);

    // The strip's window, set by its window controller: alerts open on it while it is visible.
    void setHelperApprovalPresentationWindow(std::weak_ptr<const platform::AlertWindow> window) {
        helperApprovalPresentationWindow_ = std::move(window);
    }

private:
    struct OpenAlert {
        std::string deviceID;
        platform::DismissAlert dismiss;
        platform::TimerHandle deadline;
        std::function<void(HelperAccessReply)> reply;
        OrvoHelperClientDevice device;
    };

    const HelperDeviceAuthorization* findByID(const std::string& deviceID) const;
    const HelperDeviceAuthorization* matching(
        const std::optional<OrvoHelperClientDevice>& device) const;
    std::string shownComputerName() const;
    platform::Alert accessAlert(const OrvoHelperClientDevice& device) const;
    void finishHelperAccessRequest(int answer);
    void pushCredentials();

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    HelperServiceFactory makeHelperService_;
    platform::Prompter& prompter_;
    // Where device tokens are deleted when a device is forgotten; none: they cannot be.
    platform::CredentialStore* credentials_;
    HelperServiceHooks hooks_;
    HelperServiceState state_;
    std::unique_ptr<HelperService> helperServer_;
    std::weak_ptr<const platform::AlertWindow> helperApprovalPresentationWindow_;
    // One access alert at a time for the whole strip.
    std::optional<OpenAlert> openAlert_;
    // When the last access alert was shown (uptime seconds).
    std::optional<double> lastAlertShownAt_;
    // An alert answered after this controller is gone must not reach it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace lumora
