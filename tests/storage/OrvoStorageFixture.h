#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "storage/OrvoStorage.h"
#include "support/FullDisk.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryCredentialStore.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::testing {

// A store on a fresh temporary Application Support folder, with the notifications it posts
// and the log lines it writes recorded in order.
class OrvoStorageFixture : public ::testing::Test {
protected:
    OrvoStorageFixture() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        for (auto name : {OrvoStorage::sharedSessionStateDidChangeNotification,
                          OrvoStorage::helperAccessDidChangeNotification}) {
            observers.push_back(notifications.addObserver(
                std::string(name), [this](const platform::Notification& notification) {
                    const auto* object = std::any_cast<std::filesystem::path>(&notification.object);
                    posted.push_back(object && *object == root()
                                         ? notification.name
                                         : notification.name + " (wrong object)");
                }));
        }
    }

    std::filesystem::path applicationSupport() const { return folder.path(); }
    std::filesystem::path root() const { return folder / "Lumora"; }

    OrvoStorage& storage() {
        if (!store) {
            store = std::make_unique<OrvoStorage>(
                OrvoStorage::Options{
                    .rootURL = root(),
                    .applicationSupportURL = applicationSupport(),
                    .writeFault = disk.fault(),
                    .confirmRootHeld = [this]() -> std::expected<void, std::string> {
                        if (rootRefusal) {
                            return std::unexpected(*rootRefusal);
                        }
                        return {};
                    }},
                notifications, credentials, runLoop);
        }
        return *store;
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }

    // The next storage() is a new start on the same root.
    void restart() { store.reset(); }

    // Takes the notifications posted so far.
    std::vector<std::string> takePosted() { return std::exchange(posted, {}); }

    TemporaryDirectory folder;
    // The store's disk; it fills when a test says so.
    platform::FullDisk disk;
    // Set when this run no longer holds the root: every change is refused with it.
    std::optional<std::string> rootRefusal;
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::NotificationCenter notifications;
    platform::MemoryCredentialStore credentials;
    std::vector<std::string> posted;

private:
    std::vector<platform::ObserverToken> observers;
    std::unique_ptr<OrvoStorage> store;
};

inline const std::string sharedSession{OrvoStorage::sharedSessionStateDidChangeNotification};
inline const std::string helperAccess{OrvoStorage::helperAccessDidChangeNotification};

}  // namespace lumora::testing
