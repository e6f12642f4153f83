/*
 * Keeps a pretend desktop in memory: a list of applications the test replaces, and logs of what
 * was opened, revealed and activated. Replacing the list also passes it to
 * announceLaunchesSinceLastListing. One mutex guards the list, the logs and the failure switch,
 * and the getters return copies.
 */
#include "support/FakeWorkspace.h"

namespace lumora::platform {

FakeWorkspace::FakeWorkspace() {
    // The desktop starts empty, so every application a test lists later has launched.
    announceLaunchesSinceLastListing({});
}

void FakeWorkspace::setSystemApplications(std::vector<RunningApplication> applications) {
    {
        std::lock_guard lock(mutex_);
        // Copied, not moved, because the announcement below still needs the list.
        systemApplications_ = applications;
    }
    // Comes after the new list is stored and the lock released, so code that reacts to a launch
    // can query this object without deadlock and finds the new list.
    announceLaunchesSinceLastListing(applications);
}

void FakeWorkspace::setRequestsFail(bool fail) {
    std::lock_guard lock(mutex_);
    requestsFail_ = fail;
}

bool FakeWorkspace::openURL(std::string_view url) {
    std::lock_guard lock(mutex_);
    // Logged before the result is decided, so refused requests are in the log as well.
    openedURLs_.emplace_back(url);
    return !requestsFail_;
}

bool FakeWorkspace::openFile(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    openedFiles_.push_back(file);
    return !requestsFail_;
}

bool FakeWorkspace::revealInFileManager(const std::vector<std::filesystem::path>& items) {
    std::lock_guard lock(mutex_);
    // Each call adds one group, so two items revealed together stay distinct from two separate
    // reveals.
    revealedItems_.push_back(items);
    return !requestsFail_;
}

std::vector<std::string> FakeWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return openedURLs_;
}

std::vector<std::filesystem::path> FakeWorkspace::openedFiles() const {
    std::lock_guard lock(mutex_);
    return openedFiles_;
}

std::vector<std::vector<std::filesystem::path>> FakeWorkspace::revealedItems() const {
    std::lock_guard lock(mutex_);
    return revealedItems_;
}

std::vector<std::int32_t> FakeWorkspace::activatedProcessIDs() const {
    std::lock_guard lock(mutex_);
    return activatedProcessIDs_;
}

std::vector<RunningApplication> FakeWorkspace::systemApplications() const {
    std::lock_guard lock(mutex_);
    return systemApplications_;
}

bool FakeWorkspace::activateSystemApplication(std::int32_t processID) {
    std::lock_guard lock(mutex_);
    bool found = false;
    for (const auto& application : systemApplications_) {
        // Looks the ID up before changing anything, so an unknown one leaves the active flags and
        // the log alone.
        found = found || application.processID == processID;
    }
    if (!found) {
        return false;
    }
    for (auto& application : systemApplications_) {
        // Sets the flag on the match and clears it on the others: with 10 active and 20 listed,
        // activating 20 leaves only 20 active. The failure switch plays no part here.
        application.isActive = application.processID == processID;
    }
    activatedProcessIDs_.push_back(processID);
    return true;
}

}  // namespace lumora::platform
