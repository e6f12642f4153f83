/*
 * Joins the applications living in this process with the ones the system reports, and announces
 * launches of both kinds on the notification centre. Registering stores a pair of callbacks under
 * a token and returns a move-only handle, whose reset or destruction removes the entry by that
 * token. Listing and activating copy the callbacks under mutex_ and call them after letting it go,
 * so a callback may itself use the workspace. Spotting new system applications compares successive
 * listings under a separate lock, listingMutex_.
 */
#include "platform/Workspace.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lumora::platform {

Workspace::Registration::Registration(Registration&& other) noexcept
    : workspace_(std::exchange(other.workspace_, nullptr)), token_(other.token_) {}

// The handle's present registration is withdrawn before it takes over the other one; otherwise the
// old application would stay listed with no handle left to remove it. The self check keeps an
// assignment to itself from withdrawing its own registration.
Workspace::Registration& Workspace::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        reset();
        workspace_ = std::exchange(other.workspace_, nullptr);
        token_ = other.token_;
    }
    return *this;
}

Workspace::Registration::~Registration() {
    reset();
}

// Clearing workspace_ first makes a repeated call do nothing, as does the destructor after a move
// or an earlier reset. The workspace has to outlive a handle that is still set, because it is
// called here.
void Workspace::Registration::reset() {
    if (Workspace* workspace = std::exchange(workspace_, nullptr)) {
        workspace->unregister(token_);
    }
}

std::vector<RunningApplication> Workspace::runningApplications() const {
    std::vector<std::function<RunningApplication()>> describers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& application : inProcess_) {
            describers.push_back(application.describe);
        }
    }
    // Described outside the lock: an application may take its own lock to answer.
    std::vector<RunningApplication> applications;
    for (const auto& describe : describers) {
        applications.push_back(describe());
    }
    auto system = systemApplications();
    applications.insert(applications.end(), std::make_move_iterator(system.begin()),
                        std::make_move_iterator(system.end()));
    return applications;
}

bool Workspace::activate(std::int32_t processID) {
    std::vector<std::function<bool()>> activators;
    std::vector<std::function<RunningApplication()>> describers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& application : inProcess_) {
            describers.push_back(application.describe);
            activators.push_back(application.activate);
        }
    }
    for (std::size_t index = 0; index < describers.size(); ++index) {
        if (describers[index]().processID == processID) {
            // A match ends the search: an application registered without an activate callback
            // gives false, and the system is not asked about that id.
            return activators[index] ? activators[index]() : false;
        }
    }
    return activateSystemApplication(processID);
}

Workspace::Registration Workspace::registerApplication(std::function<RunningApplication()> describe,
                                                       std::function<bool()> activate) {
    std::uint64_t token = 0;
    {
        std::lock_guard lock(mutex_);
        token = nextToken_++;
        // describe is copied rather than moved because it is called again below.
        inProcess_.push_back({token, describe, std::move(activate)});
    }
    // Described outside the lock, as in a listing.
    postApplicationDidLaunch(describe());
    return Registration(this, token);
}

void Workspace::postApplicationDidLaunch(const RunningApplication& application) const {
    notificationCenter_.post(std::string(applicationDidLaunchNotification), application);
}

void Workspace::announceLaunchesSinceLastListing(
    const std::vector<RunningApplication>& listing) const {
    std::vector<RunningApplication> launched;
    {
        std::lock_guard lock(listingMutex_);
        std::map<std::int32_t, std::string> current;
        for (const auto& application : listing) {
            current[application.processID] = application.localizedName;
            if (!lastListing_) {
                continue;
            }
            // A process that started another program under the same id launched it too.
            const auto seen = lastListing_->find(application.processID);
            // With 10 "A" remembered, a listing of 10 "B" and 11 "C" announces both, while 10 "A"
            // again announces nothing.
            if (seen == lastListing_->end() || seen->second != application.localizedName) {
                launched.push_back(application);
            }
        }
        // Replaced, not merged: an application missing from one listing and back in the next is
        // announced again.
        lastListing_ = std::move(current);
    }
    for (const auto& application : launched) {
        postApplicationDidLaunch(application);
    }
}

void Workspace::unregister(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    std::erase_if(inProcess_,
                  [token](const auto& application) { return application.token == token; });
}

}  // namespace lumora::platform
