#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "workspace/mobile/HelperDispatchFixture.h"

namespace lumora::testing {

struct Writers {
    DockViewModel& first;
    DockViewModel& second;
};

// Two strips, each showing its own workspace, and a paired phone served by the first, as a
// studio runs them; each polls, so it takes in what the others write.
class SharedFileWritersFixture : public HelperDispatchFixture {
protected:
    // Fresh strips over fresh settings and folder files.
    Writers openWriters() {
        windows.clear();
        std::filesystem::remove(storage().settingsURL());
        std::filesystem::remove(storage().folderConfigURL());
        auto [first, second] = openBothStrips(true);
        approveDevices(first);
        first.polling().startPolling();
        second.polling().startPolling();
        runLoop.runUntilIdle();
        return {first, second};
    }

    // The phone edits its copy of the snapshot the first strip gives it now and sends it back.
    void phoneEdits(DockViewModel& strip, const std::function<void(OrvoHelperSnapshot&)>& edit) {
        auto snapshot = send(strip, request(OrvoHelperCommand::snapshot)).snapshot;
        ASSERT_TRUE(snapshot.has_value());
        edit(*snapshot);
        auto apply = request(OrvoHelperCommand::applySnapshot);
        apply.snapshot = std::move(snapshot);
        EXPECT_TRUE(send(strip, apply).success);
    }

    FolderConfig storedFolderConfig() {
        return storage()
            .readStoredValue<FolderConfig>(storage().folderConfigURL())
            .value_or(FolderConfig{});
    }

    // Once every strip has taken the files in, another notice writes nothing.
    void expectNoEchoOf(const std::filesystem::path& file) {
        const auto bytes = readFile(file);
        notifications.post(std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
                           root());
        runLoop.runUntilIdle();
        EXPECT_EQ(readFile(file), bytes);
    }
};

}  // namespace lumora::testing
