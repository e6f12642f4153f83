/*
 * Gives the store tests a ScripterStore wired to fakes: an inline queue, a run loop on a test
 * clock, a scripted file chooser and a temporary folder that holds the slots. File work goes
 * through a file manager that does the real operation unless the running number of the step is
 * marked to fail. A test typically prepares folders, calls makeStore, arms a failure if it wants
 * one, and compares the store's answers with what the helpers read back from disk. The store is
 * handed pointers into the fixture, so it must not outlive the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scripter/ScripterStore.h"
#include "support/FakeInProcessScriptRunner.h"
#include "support/InlineSerialQueue.h"
#include "support/ManualRunLoop.h"
#include "support/ScriptedFileChooser.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::testing {

// The real file steps, failing the one a test picks: the n-th step that changes the disk, or
// every write of the support script.
class FailingFileManager final : public ScripterFileManager {
public:
    // Like the overrides below, this labels the step by file name and passes the real call to
    // step() as a callable, so a refused step leaves the disk untouched.
    std::expected<void, std::string> createFolder(const std::filesystem::path& folder) override {
        return step("create " + folder.filename().string(),
                    [&] { return ScripterFileManager::createFolder(folder); });
    }
    std::expected<void, std::string> copyItem(const std::filesystem::path& source,
                                              const std::filesystem::path& target) override {
        return step("copy " + target.filename().string(),
                    [&] { return ScripterFileManager::copyItem(source, target); });
    }
    std::expected<void, std::string> moveItem(const std::filesystem::path& source,
                                              const std::filesystem::path& target) override {
        return step("move " + target.filename().string(),
                    [&] { return ScripterFileManager::moveItem(source, target); });
    }
    std::expected<void, std::string> removeItem(const std::filesystem::path& item) override {
        return step("remove " + item.filename().string(),
                    [&] { return ScripterFileManager::removeItem(item); });
    }
    std::expected<void, std::string> writeFile(const std::filesystem::path& file,
                                               std::string_view bytes) override {
        // Counts attempts, including one that step() then refuses. Unlike the step count, it is
        // not reset by failSteps.
        ++writes;
        return step("write " + file.filename().string(),
                    [&] { return ScripterFileManager::writeFile(file, bytes); });
    }

    // Counting from 1 from now on; none: no step fails.
    void failStep(std::optional<int> step) {
        // An empty set matches no step number, so passing none also disarms an earlier failure.
        failSteps(step ? std::set<int>{*step} : std::set<int>{});
    }
    // Every step of the set fails, counting from 1 from now on.
    void failSteps(std::set<int> numbers) {
        failAt = std::move(numbers);
        // Restarting the count makes the numbers relative to this call, so file work done earlier
        // in the test doesn't shift them.
        steps = 0;
        failed = false;
        failedStep.clear();
        log.clear();
    }

    std::set<int> failAt;
    int steps = 0;
    int writes = 0;
    bool failed = false;
    std::string failedStep;
    std::vector<std::string> log;

private:
    template <typename Work>
    std::expected<void, std::string> step(std::string name, Work work) {
        // Logged before the check, so a refused step appears in the log too.
        log.push_back(name);
        // The count is raised first, so the first step is number 1. With failAt holding 2, the
        // first call does its work, the second returns the error without doing it, and the third
        // works again.
        if (failAt.contains(++steps)) {
            failed = true;
            failedStep = name;
            return std::unexpected("Forced failure at " + name);
        }
        return work();
    }
};

class ScripterStoreFixture : public ::testing::Test {
protected:
    // None: the fixture's `files`.
    std::unique_ptr<ScripterStore> makeStore(
        std::unique_ptr<platform::SerialQueue> queue =
            std::make_unique<platform::InlineSerialQueue>("scripter"),
        ScripterFileManager* fileManager = nullptr) {
        return std::make_unique<ScripterStore>(ScripterStoreServices{
            .scripterFolder = scripterFolder,
            .runLoop = runLoop,
            .runnerQueue = std::move(queue),
            .scripts = scripts,
            .fileChooser = fileChooser,
            .resources = [this](std::string_view name) -> std::optional<ScripterResourceBytes> {
                // Looked up when the store asks, not when it is built, so what counts is the map's
                // content at that moment.
                if (auto found = resources.find(std::string(name)); found != resources.end()) {
                    return found->second;
                }
                return std::nullopt;
            },
            .captureOneScriptsFolder =
                folder / "home" / "Library" / "Scripts" / "Capture One Scripts",
            .fileManager = fileManager != nullptr ? fileManager : &files,
        });
    }

    // Folder numbers start at 1 while the store's slot indexes start at 0: index 1 lives in "Slot
    // 2".
    std::filesystem::path slotFolder(int number) const {
        return scripterFolder / ("Slot " + std::to_string(number));
    }

    // A file to assign, outside the Scripter folder.
    std::filesystem::path userScript(const std::string& name,
                                     const std::string& bytes = "on run\nend run\n") {
        const auto file = folder / "user" / name;
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, bytes);
        return file;
    }

    // The names in a folder, hidden ones included.
    static std::set<std::string> entries(const std::filesystem::path& dir) {
        std::set<std::string> names;
        std::error_code error;
        // With the error code, opening a folder that doesn't exist gives an empty set instead of
        // an exception.
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The Scripter folder's hidden staging and backup folders.
    std::set<std::string> hiddenEntries() const {
        std::set<std::string> hidden;
        for (const auto& name : entries(scripterFolder)) {
            if (name.front() == '.') {
                hidden.insert(name);
            }
        }
        return hidden;
    }

    // Declaration order matters here: scripterFolder is built from folder, and runLoop from clock,
    // so each must stay below what it uses.
    TemporaryDirectory folder;
    std::filesystem::path scripterFolder = folder / "Scripter";
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::FakeInProcessScriptRunner scripts;
    platform::ScriptedFileChooser fileChooser;
    FailingFileManager files;
    // None by default, so a store starts with empty slots.
    std::map<std::string, ScripterResourceBytes> resources;
};

}  // namespace lumora::testing
