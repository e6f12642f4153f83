/*
 * Decides which mobile devices may reach this computer and whether they may change anything, and
 * keeps the list of approved devices in memory, in storage and in the running service in step. An
 * unknown device's request opens an alert, whose answer or timeout ends in one function that
 * records the device and replies. Permission checks compare ID and token with the list in state_.
 * Changes are made on a copy of that list, which is saved and then published. The service gets its
 * tokens from state_, so they are pushed only after publishing.
 */
#include "workspace/mobile/HelperServiceController.h"

#include <algorithm>
#include <chrono>

#include "mobile/server/SecureCompare.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "text/Graphemes.h"
#include "text/Text.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

constexpr const char* kSaveFailed =
    "The computer could not securely save this device's connection. Please try connecting again.";
constexpr const char* kNotApproved = "Access was not approved on the selected computer.";
// Button indexes of the access alert: they must follow the order of the buttons in accessAlert,
// because finishHelperAccessRequest reads the answer as one of them. The last also stands for the
// escape key and for a timeout.
constexpr int kAllowViewOnly = 0;
constexpr int kAllowControl = 1;
constexpr int kDontAllow = 2;

double secondsBetween(Date later, Date earlier) {
    return std::chrono::duration<double>(later - earlier).count();
}

// A record without a token matches nothing, not even a device that sends an empty token.
bool sameToken(const std::string& stored, const std::string& sent) {
    return !stored.empty() && mobile::secretsEqual(stored, sent);
}

// Control devices first, then by name ignoring case in the user's locale; stable.
void sortAuthorizations(std::vector<HelperDeviceAuthorization>& list) {
    std::ranges::stable_sort(list, [](const auto& left, const auto& right) {
        if (left.canControl != right.canControl) {
            return left.canControl;
        }
        return text::compareLocalized(text::lowercased(left.deviceName),
                                      text::lowercased(right.deviceName)) < 0;
    });
}

}  // namespace

std::string helperDeviceAccessTitle(HelperDeviceAccessLevel level) {
    return level == HelperDeviceAccessLevel::control ? "Control" : "View Only";
}

// Takes a bounded prefix, joins its lines, trims it, then cuts it to the shown length. Text that
// was cut at either stage ends in an ellipsis, so a name over 960 bytes gets one even if what
// remains of its start is short.
std::string helperDeviceShownName(std::string_view name) {
    // Only the start can be shown, so a name of a mebibyte is not walked whole; the cut backs
    // off to the start of a UTF-8 sequence.
    constexpr std::size_t kLookedAtBytes = kShownDeviceNameLength * 16;
    std::string_view start = name.substr(0, kLookedAtBytes);
    bool cut = start.size() < name.size();
    if (cut) {
        // name[start.size()] is the first byte left out; while it is a continuation byte, the cut
        // lies inside a character. With a three-byte character at bytes 959 to 961, byte 960 is a
        // continuation byte, so the prefix shrinks to 959 bytes and the character is dropped
        // whole.
        while (!start.empty() && (static_cast<unsigned char>(name[start.size()]) & 0xC0) == 0x80) {
            start.remove_suffix(1);
        }
    }
    std::string line;
    bool breakPending = false;
    for (const auto& character : text::graphemes(start)) {
        // Line and paragraph separators break a line as a line feed does.
        if (text::containsControlCharacter(character) || character == "\u2028" ||
            character == "\u2029") {
            breakPending = true;
            continue;
        }
        // The space is added only when another character follows, and not at the start, so leading
        // and trailing breaks leave nothing behind and a run of them counts once: "A", two line
        // feeds and "B" become "A B".
        if (breakPending && !line.empty()) {
            line += ' ';
        }
        breakPending = false;
        line += character;
    }
    line = text::trimmedWhiteSpace(line);
    const auto characters = text::graphemes(line);
    if (characters.size() > kShownDeviceNameLength) {
        cut = true;
    }
    if (!cut) {
        return line;
    }
    std::string shown;
    // One place is kept for the ellipsis: a name of 61 characters shows its first 59 and the
    // ellipsis, 60 in all, while one of exactly 60 is shown whole.
    for (std::size_t index = 0; index < std::min(characters.size(), kShownDeviceNameLength - 1);
         ++index) {
        shown += characters[index];
    }
    return text::trimmedWhiteSpace(shown) + "\u2026";
}

HelperServiceController::HelperServiceController(
    const WorkspaceContext& context, OrvoStorage& storage, HelperServiceFactory makeHelperService,
    platform::Prompter& prompter, platform::CredentialStore* credentials, HelperServiceHooks hooks)
    : context_(context),
      storage_(storage),
      makeHelperService_(std::move(makeHelperService)),
      prompter_(prompter),
      credentials_(credentials),
      hooks_(std::move(hooks)) {
    // Loaded here so that the permission checks and the first credential map already know the
    // stored devices before the service starts.
    state_.helperDeviceAuthorizations = storage_.loadHelperDeviceAuthorizations();
}

HelperServiceController::~HelperServiceController() {
    if (openAlert_) {
        // The deadline's callback holds a plain pointer to this controller, without the lifetime
        // check the alert's own callback has, so it must be cancelled before the controller goes.
        openAlert_->deadline.cancel();
        openAlert_->dismiss();
    }
}

// Built afresh from state_ at each call. It carries no access level: a View Only device's token is
// in it too, and what the device may change is decided by helperAllowsChanges.
HelperCredentialMap HelperServiceController::helperCredentialMap() const {
    HelperCredentialMap credentials;
    for (const auto& device : state_.helperDeviceAuthorizations) {
        // With two records of one ID (a hand-edited file), the first one's token wins.
        if (!device.deviceID.empty() && !device.authorizationToken.empty()) {
            credentials.emplace(device.deviceID, device.authorizationToken);
        }
    }
    return credentials;
}

void HelperServiceController::startHelperServer() {
    if (!makeHelperService_) {
        return;
    }
    auto server = makeHelperService_(helperCredentialMap());
    if (!server) {
        return;
    }
    helperServer_ = std::move(server);
    // Set before the start, so that the service has somewhere to hand its first request.
    helperServer_->setCommandHandler(hooks_.commandHandler);
    helperServer_->start();
}

void HelperServiceController::stopHelperServer() {
    if (helperServer_) {
        helperServer_->stop();
        helperServer_.reset();
    }
}

void HelperServiceController::reloadDeviceAuthorizations() {
    auto authorizations = storage_.loadHelperDeviceAuthorizations();
    // An unchanged list is neither published nor pushed to the service.
    if (authorizations == state_.helperDeviceAuthorizations) {
        return;
    }
    context_.publish(state_, &HelperServiceState::helperDeviceAuthorizations,
                     std::move(authorizations));
    pushCredentials();
}

void HelperServiceController::pushCredentials() {
    if (helperServer_) {
        helperServer_->updateAuthorizedCredentials(helperCredentialMap());
    }
}

// Looks by ID alone, which proves nothing about the sender: use it for device management and for
// the alert's text, and matching() for permission. The pointer leads into state_, so it must not
// be used after a new list is published.
const HelperDeviceAuthorization* HelperServiceController::findByID(
    const std::string& deviceID) const {
    const auto& list = state_.helperDeviceAuthorizations;
    const auto found = std::ranges::find(list, deviceID, &HelperDeviceAuthorization::deviceID);
    return found == list.end() ? nullptr : &*found;
}

const HelperDeviceAuthorization* HelperServiceController::matching(
    const std::optional<OrvoHelperClientDevice>& device) const {
    if (!device || device->id.empty()) {
        return nullptr;
    }
    // The search goes on past a record whose ID fits but whose token does not, so a second record
    // with the same ID can still match. Null means not approved.
    for (const auto& record : state_.helperDeviceAuthorizations) {
        if (record.deviceID == device->id &&
            sameToken(record.authorizationToken, device->authorizationToken)) {
            return &record;
        }
    }
    return nullptr;
}

bool HelperServiceController::isApprovedHelperDevice(
    const std::optional<OrvoHelperClientDevice>& device) const {
    return matching(device) != nullptr;
}

bool HelperServiceController::helperDeviceCanControl(
    const std::optional<OrvoHelperClientDevice>& device) const {
    const auto* record = matching(device);
    return record != nullptr && record->canControl;
}

bool HelperServiceController::helperAllowsChanges(
    const std::optional<OrvoHelperClientDevice>& device) const {
    // Both switches must be on, and Device Control is read at each call, so pausing it takes
    // effect on the next check without touching any record. A missing hook counts as off.
    return hooks_.deviceControl && hooks_.deviceControl() && helperDeviceCanControl(device);
}

// With no level given, a known device whose token is unchanged keeps the access it has. A new
// device or a changed token starts from the given level, and from View Only if there is none, so
// Control never passes to a new key by itself.
bool HelperServiceController::recordHelperDevice(const OrvoHelperClientDevice& device,
                                                 std::optional<HelperDeviceAccessLevel> level) {
    const Date now = context_.clock().now();
    auto list = state_.helperDeviceAuthorizations;
    const auto found = std::ranges::find(list, device.id, &HelperDeviceAuthorization::deviceID);
    const bool canControl = level == HelperDeviceAccessLevel::control;
    bool keysChanged = false;
    if (found != list.end()) {
        const bool tokenEqual = found->authorizationToken == device.authorizationToken;
        const bool described =
            found->deviceName != device.name || found->platform != device.platform;
        const bool levelChanged = level && found->canControl != canControl;
        // Saves a write on frequent contacts: when nothing differs, a contact 12 seconds after the
        // recorded one returns true without saving, and one after 30 seconds updates the time.
        if (tokenEqual && !described && !levelChanged &&
            secondsBetween(now, found->lastSeenAt) < kContactRefreshInterval) {
            return true;
        }
        found->deviceName = device.name;
        found->platform = device.platform;
        found->lastSeenAt = now;
        if (tokenEqual) {
            if (level) {
                found->canControl = canControl;
            }
        } else {
            found->authorizationToken = device.authorizationToken;
            // The level is set even when none was given, since the old one was granted to the old
            // token.
            found->canControl = canControl;
            keysChanged = true;
        }
    } else {
        list.push_back(HelperDeviceAuthorization{device.id, device.name, device.platform,
                                                 device.authorizationToken, canControl, now, now});
        keysChanged = true;
    }
    // Sorting moves the records about, so the iterator found above no longer stands for this
    // device from here on.
    sortAuthorizations(list);
    // Saved before it is published: on failure state_ and the service keep the old list, and a new
    // device stays unapproved.
    if (!storage_.saveHelperDeviceAuthorizations(list)) {
        context_.showStatus(kSaveFailed);
        return false;
    }
    context_.publish(state_, &HelperServiceState::helperDeviceAuthorizations, std::move(list));
    // The service knows only IDs and tokens, so a new name, level or contact time need not be
    // pushed.
    if (keysChanged) {
        pushCredentials();
    }
    return true;
}

std::string HelperServiceController::shownComputerName() const {
    if (hooks_.computerName) {
        if (auto name = hooks_.computerName(); name && !name->empty()) {
            return *name;
        }
    }
    return "this computer";
}

// Reads Device Control once for both the text and the disabled button, so that the two agree. The
// platform is sent by the device just as the name is, and goes through the same shortening.
platform::Alert HelperServiceController::accessAlert(const OrvoHelperClientDevice& device) const {
    const bool deviceControl = hooks_.deviceControl && hooks_.deviceControl();
    const std::string name = helperDeviceShownName(device.name);
    std::string informative =
        name + " (" + helperDeviceShownName(device.platform) +
        ") is requesting access to Lumora on this computer.\n\n"
        "View Only: View shared information without making changes.\n"
        "Control: View information and change settings or run actions.\n\n"
        "File and folder browsing requires separate approval.\n\n"
        "Only allow devices you recognize on your local network. You can change or remove this "
        "device later in Lumora Settings.";
    // The ID is known but the request got past the approval check, so its token differs from the
    // recorded one; the user is told before the old key is replaced.
    if (findByID(device.id) != nullptr) {
        informative +=
            "\n\nThis device was approved before with another key; approving it replaces that key.";
    }
    if (!deviceControl) {
        informative +=
            "\n\nControl is currently paused for all devices. Enable Device Control in Settings "
            "to grant Control.";
    }
    platform::Alert alert{.style = platform::Alert::Style::informational,
                          .message = name + " Wants to Connect",
                          .informativeText = std::move(informative),
                          .buttons = {"Allow View Only", "Allow Control", "Don't Allow"},
                          .escapeButton = kDontAllow};
    if (!deviceControl) {
        alert.disabledButtons = {kAllowControl};
    }
    return alert;
}

// Refusals and known devices are answered at once. Otherwise the reply is kept in openAlert_ until
// finishHelperAccessRequest calls it.
void HelperServiceController::handleRequestAccess(
    const std::optional<OrvoHelperClientDevice>& device,
    std::function<void(HelperAccessReply)> reply) {
    if (!device) {
        reply({false, "The mobile device did not identify itself."});
        return;
    }
    if (isApprovedHelperDevice(device)) {
        // No level is passed, so asking again refreshes the record but cannot raise the device's
        // access.
        if (recordHelperDevice(*device, std::nullopt)) {
            reply({true, "Access approved by " + shownComputerName() + "."});
        } else {
            // The failed save has just put its message on the status line, and the device gets the
            // same words.
            reply({false, context_.statusMessage()});
        }
        return;
    }
    // One alert at a time, and none right after another: a phone (or anyone on the network
    // with the pairing key, under as many device IDs as it likes) cannot stack alerts on the
    // Mac.
    if (openAlert_) {
        reply({false,
               "Another device is waiting for approval on this computer. Try again after that "
               "request "
               "is answered."});
        return;
    }
    const double now = context_.clock().uptime();
    // Counted from when the last alert was shown, not from when it was answered: after one shown
    // at uptime 100, a request at 104 is refused and one at 110 may open the next. Refused
    // requests do not extend the wait, as the time is set only below.
    if (lastAlertShownAt_ && now - *lastAlertShownAt_ < kAccessRequestSpacing) {
        reply({false, "Please wait a few seconds before requesting access again."});
        return;
    }
    lastAlertShownAt_ = now;
    // The device is copied and the reply moved in, because both are needed after this call has
    // returned.
    openAlert_ = OpenAlert{.deviceID = device->id, .reply = std::move(reply), .device = *device};
    openAlert_->deadline = context_.after(kAccessAlertDeadline, [this] {
        if (openAlert_) {
            openAlert_->dismiss();
            finishHelperAccessRequest(kDontAllow);
        }
    });
    openAlert_->dismiss = prompter_.present(
        accessAlert(*device), helperApprovalPresentationWindow_,
        [this, alive = std::weak_ptr<int>(lifetime_)](platform::AlertResponse response) {
            if (alive.lock()) {
                finishHelperAccessRequest(response.buttonIndex);
            }
        });
}

// Common end of a button press and of the deadline. The first to arrive takes the alert out of
// openAlert_, and a later one finds it empty and does nothing.
void HelperServiceController::finishHelperAccessRequest(int answer) {
    if (!openAlert_) {
        return;
    }
    OpenAlert alert = std::move(*openAlert_);
    // Cleared before the reply is called, so that a request made from within the reply does not
    // find this alert still open.
    openAlert_.reset();
    // The deadline denies whichever alert is open when it fires, so one left running could deny a
    // later device's request.
    alert.deadline.cancel();
    std::optional<HelperDeviceAccessLevel> level;
    if (answer == kAllowViewOnly) {
        level = HelperDeviceAccessLevel::viewOnly;
    } else if (answer == kAllowControl && hooks_.deviceControl && hooks_.deviceControl()) {
        level = HelperDeviceAccessLevel::control;
    }
    const auto& device = alert.device;
    const std::string name = helperDeviceShownName(device.name);
    if (!level) {
        context_.showStatus("Access denied for " + name);
        alert.reply({false, kNotApproved});
        return;
    }
    if (!recordHelperDevice(device, level)) {
        alert.reply({false, context_.statusMessage()});
        return;
    }
    const auto title = helperDeviceAccessTitle(*level);
    context_.showStatus(title + " access granted to " + name);
    alert.reply({true, title + " access approved by " + shownComputerName() + "."});
}

// Only the common switch changes. Each device keeps its own level in its record, so those that had
// Control have it again when the switch is turned back on.
void HelperServiceController::setAllowMobileHelperChanges(bool allowed) {
    if (hooks_.storeDeviceControl) {
        hooks_.storeDeviceControl(allowed);
    }
    context_.showStatus(allowed ? "Approved mobile devices can control Lumora"
                                : "All mobile devices set to view-only");
}

// An unknown ID is ignored. The token stays the same, so the service needs no new credentials.
void HelperServiceController::setHelperDeviceControl(const std::string& deviceID, bool canControl) {
    auto list = state_.helperDeviceAuthorizations;
    const auto found = std::ranges::find(list, deviceID, &HelperDeviceAuthorization::deviceID);
    if (found == list.end()) {
        return;
    }
    found->canControl = canControl;
    found->lastSeenAt = context_.clock().now();
    // Copied now, since the list is moved away before the status text is made.
    const std::string name = helperDeviceShownName(found->deviceName);
    if (!storage_.saveHelperDeviceAuthorizations(list)) {
        // What is stored may still say Control; until a save succeeds the device is treated as
        // View Only, the safer of the two, so that nothing grants more than the Mac shows.
        found->canControl = false;
        context_.publish(state_, &HelperServiceState::helperDeviceAuthorizations, std::move(list));
        context_.showStatus("The access change for " + name +
                            " was not saved. It is view-only for now.");
        return;
    }
    context_.publish(state_, &HelperServiceState::helperDeviceAuthorizations, std::move(list));
    const bool deviceControl = hooks_.deviceControl && hooks_.deviceControl();
    if (!canControl) {
        context_.showStatus(name + " is view-only");
    } else if (deviceControl) {
        context_.showStatus("Control granted to " + name);
    } else {
        context_.showStatus("Control saved for " + name + ". Device Control is currently paused.");
    }
}

// Drops the folder grant, the stored credential, the record and the service's token. A failure to
// remove the credential or to save does not stop the later steps.
void HelperServiceController::forgetHelperDevice(const std::string& deviceID) {
    const auto* record = findByID(deviceID);
    if (record == nullptr) {
        return;
    }
    // Taken before publishing, which replaces the list that record points into.
    const std::string name = helperDeviceShownName(record->deviceName);
    if (hooks_.removeFolderAccess) {
        hooks_.removeFolderAccess(deviceID);
    }
    auto list = state_.helperDeviceAuthorizations;
    // Removes every record with this ID, so a duplicate cannot keep the device approved.
    std::erase_if(list, [&](const auto& entry) { return entry.deviceID == deviceID; });
    const auto query = storage_.helperAuthorizationKeychainQuery(deviceID);
    if (credentials_ == nullptr || !credentials_->remove(query.service, query.account)) {
        log::line("Lumora could not remove the device credential from the credential store");
    }
    const bool saved = storage_.saveHelperDeviceAuthorizations(list);
    // Published whether or not the save succeeded, unlike a new approval: the running program
    // stops accepting the device either way, and the status line tells the user if the change was
    // not saved.
    context_.publish(state_, &HelperServiceState::helperDeviceAuthorizations, std::move(list));
    pushCredentials();
    context_.showStatus(saved ? "Forgot " + name
                              : "Forgot " + name + ", but the change was not saved.");
}

}  // namespace lumora
