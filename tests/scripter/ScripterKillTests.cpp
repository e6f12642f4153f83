#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "scripter/ScripterStoreFixture.h"
#include "storage/KilledWrites.h"

namespace lumora::testing {
namespace {

// The real file steps, telling the observer after each one, and in two places inside a step
// where a crash can cut it: a folder removed in part, and a file written in part.
class ObservedFileManager final : public ScripterFileManager {
public:
    explicit ObservedFileManager(platform::WriteStepObserver observer)
        : observer_(std::move(observer)) {}

    std::expected<void, std::string> createFolder(const std::filesystem::path& folder) override {
        auto created = ScripterFileManager::createFolder(folder);
        observer_("folder created", folder);
        return created;
    }
    std::expected<void, std::string> copyItem(const std::filesystem::path& source,
                                              const std::filesystem::path& target) override {
        auto copied = ScripterFileManager::copyItem(source, target);
        observer_("item copied", target);
        return copied;
    }
    std::expected<void, std::string> moveItem(const std::filesystem::path& source,
                                              const std::filesystem::path& target) override {
        auto moved = ScripterFileManager::moveItem(source, target);
        observer_("item moved", target);
        return moved;
    }
    std::expected<void, std::string> removeItem(const std::filesystem::path& item) override {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(item, error))) {
            std::filesystem::directory_iterator first(item, error);
            if (!error && first != std::filesystem::directory_iterator()) {
                std::filesystem::remove_all(first->path(), error);
                observer_("folder partly removed", item);
            }
        }
        auto removed = ScripterFileManager::removeItem(item);
        observer_("item removed", item);
        return removed;
    }
    std::expected<void, std::string> writeFile(const std::filesystem::path& file,
                                               std::string_view bytes) override {
        return platform::writeFileAtomically(file, bytes, observer_);
    }

private:
    platform::WriteStepObserver observer_;
};

// Every file of the slots and the presets by its path in the Scripter folder: what a user
// would lose.
using ScripterContents = std::map<std::string, std::string>;

std::string describeContents(const ScripterContents& contents) {
    std::string text;
    for (const auto& [path, bytes] : contents) {
        text += "\n  " + path + ": " + bytes;
    }
    return text;
}

// A start, an assignment over a script, a preset saved over itself, a new preset and a
// restore, run in a child process that is killed after one chosen step of its file work. The
// next start (or, when that one is killed too, the start after it) must find every slot and
// every preset as it was before the cut operation or after it, no default script in a slot
// that lost its folder, and none of the hidden folders left.
class ScripterKillTest : public ScripterStoreFixture {
protected:
    ScripterKillTest() {
        for (const auto name : scripterDefaultScriptNames) {
            resources[std::string(name)] = "-- " + std::string(name);
        }
    }

    void useFolder(const std::filesystem::path& scripter) {
        scripterFolder = scripter;
        std::filesystem::create_directories(scripterFolder.parent_path());
    }

    // A copy of a Scripter folder, hidden folders included, to use from now on: each run
    // starts from the same state without writing it anew (every script the store installs is
    // flushed to disk).
    void useCopyOf(const std::filesystem::path& scripter, const std::filesystem::path& copy) {
        useFolder(copy);
        std::filesystem::copy(scripter, copy,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::copy_symlinks);
    }

    // Slot 3 holds a bundle, the others a file.
    void assign(ScripterStore& store, const std::string& generation, int index) {
        const auto number = std::to_string(index + 1);
        if (index == 2) {
            const auto bundle = folder / "user" / generation / "Batch.scptd";
            writeFile(bundle / "Contents" / "main.scpt", generation + " main");
            writeFile(bundle / "Contents" / "Info.plist", generation + " info");
            store.importScript(bundle, index);
        } else {
            store.importScript(userScript(generation + "/" + generation + " " + number + ".scpt",
                                          generation + " " + number),
                               index);
        }
    }

    // Six user scripts in the slots and two presets of other scripts, made by a store of the
    // first support helper.
    void placeFirstState() {
        resources[std::string(scripterSupportScriptName)] = std::string("helper 1");
        {
            auto store = makeStore();
            for (int index = 0; index < ScripterStore::slotCount; ++index) {
                assign(*store, "Older", index);
            }
            store->savePreset("Look");
            store->savePreset("Older");
            for (int index = 0; index < ScripterStore::slotCount; ++index) {
                assign(*store, "Current", index);
            }
            ASSERT_FALSE(store->presentedError());
        }
        resources[std::string(scripterSupportScriptName)] = std::string("helper 2");
    }

    void runOperations(ScripterFileManager& manager, const std::function<void()>& operationDone) {
        auto store = makeStore(std::make_unique<platform::InlineSerialQueue>("scripter"), &manager);
        operationDone();
        store->importScript(userScript("New/New 1.scpt", "New 1"), 0);
        operationDone();
        store->savePreset("Look");
        operationDone();
        store->savePreset("Fresh");
        operationDone();
        store->loadPreset("Older");
        operationDone();
    }

    ScripterContents contents() const {
        ScripterContents found;
        for (const auto& top : entries(scripterFolder)) {
            if (!top.starts_with("Slot ") && top != "Presets") {
                continue;
            }
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(scripterFolder / top)) {
                if (entry.is_regular_file()) {
                    found[entry.path().lexically_relative(scripterFolder).string()] =
                        readFile(entry.path());
                }
            }
        }
        return found;
    }

    // One run without a kill: its steps, where each operation ends, and the contents before
    // the first operation and after each; then the state that every run starts from.
    void countOperations() {
        useFolder(folder / "first" / "Scripter");
        placeFirstState();
        firstState = scripterFolder;
        useCopyOf(firstState, folder / "counted" / "Scripter");
        states.push_back(contents());
        ObservedFileManager counting(
            [&](std::string_view step, const auto&) { steps.emplace_back(step); });
        runOperations(counting, [&] {
            operationEnds.push_back(static_cast<int>(steps.size()));
            states.push_back(contents());
        });
    }

    // The operation that the numbered step (from 1) belongs to.
    int operationOf(int step) const {
        return static_cast<int>(std::ranges::lower_bound(operationEnds, step) -
                                operationEnds.begin());
    }

    // The number (from 1) of the nth step of that kind inside the operation.
    int stepNumber(int operation, std::string_view kind, int nth) const {
        const int first = operation == 0 ? 0 : operationEnds[operation - 1];
        for (int step = first; step < operationEnds[operation]; ++step) {
            if (steps[step] == kind && --nth == 0) {
                return step + 1;
            }
        }
        ADD_FAILURE() << "no such step in operation " << operation;
        return 0;
    }

    // A fresh copy of the first state with the operations run in a child killed after the
    // numbered step; 0 lets them end.
    void runKilledAt(int killAt, const std::filesystem::path& run) {
        useCopyOf(firstState, run / "Scripter");
        runWritesKilledAt(killAt, [&](platform::WriteStepObserver observer) {
            ObservedFileManager killing(std::move(observer));
            runOperations(killing, [] {});
        });
    }

    std::string describeKill(int killAt) const {
        if (killAt == 0) {
            return "not killed";
        }
        return "killed after step " + std::to_string(killAt) + " (" + steps[killAt - 1] +
               ") of operation " + std::to_string(operationOf(killAt));
    }

    // What a start after a kill at the step may find: the contents before the operation it cut
    // short or after it.
    std::vector<ScripterContents> allowedAfter(int killAt) const {
        if (killAt == 0) {
            return {states.back()};
        }
        const auto operation = operationOf(killAt);
        return {states[operation], states[operation + 1]};
    }

    void expectStartFindsOneOf(const std::vector<ScripterContents>& allowed,
                               const std::string& context) {
        auto store = makeStore();
        const auto found = contents();
        EXPECT_NE(std::ranges::find(allowed, found), allowed.end())
            << context << ", found:" << describeContents(found);
        for (const auto& name : entries(scripterFolder)) {
            EXPECT_FALSE(name.starts_with(".slot-") || name.starts_with(".preset-") ||
                         name.starts_with(".restore-"))
                << context << ": " << name;
        }
        for (const auto& name : entries(scripterFolder / "Support")) {
            EXPECT_FALSE(platform::atomicWriteTargetName(name)) << context << ": " << name;
        }
        EXPECT_EQ(store->slotList(), store->loadSlots()) << context;
        EXPECT_FALSE(store->presentedError()) << context;
    }

    std::filesystem::path firstState;
    std::vector<std::string> steps;
    std::vector<int> operationEnds;
    std::vector<ScripterContents> states;
};

TEST_F(ScripterKillTest, AStartAfterAKillAtAnyStepFindsEverySlotAndPresetOldOrNew) {
    countOperations();
    // Every kind of step is among the points chosen, and every operation but the start changed
    // what a user would lose.
    for (auto kind : {"folder created", "item copied", "item moved", "folder partly removed",
                      "item removed", "half written", "renamed"}) {
        EXPECT_NE(std::ranges::find(steps, kind), steps.end()) << kind;
    }
    for (std::size_t operation = 2; operation < states.size(); ++operation) {
        EXPECT_NE(states[operation - 1], states[operation]) << operation;
    }

    for (int killAt = 0; killAt <= static_cast<int>(steps.size()); ++killAt) {
        runKilledAt(killAt, folder / ("run " + std::to_string(killAt)));
        expectStartFindsOneOf(allowedAfter(killAt), describeKill(killAt));
    }
}

TEST_F(ScripterKillTest, AStartKilledWhileItRecoversLeavesTheNextOneTheSameChoice) {
    countOperations();
    // Cut inside each kind of switch: the assignment and the preset saved over itself with
    // their old folder moved aside, and the restore with three of the preset's six slots in.
    for (const int killAt : {stepNumber(1, "item moved", 1), stepNumber(2, "item moved", 1),
                             stepNumber(4, "item moved", 9)}) {
        const auto run = folder / ("run " + std::to_string(killAt));
        runKilledAt(killAt, run);
        const auto killed = scripterFolder;
        std::vector<std::string> startSteps;
        {
            useCopyOf(killed, run / "counted start" / "Scripter");
            ObservedFileManager counting(
                [&](std::string_view step, const auto&) { startSteps.emplace_back(step); });
            (void)makeStore(std::make_unique<platform::InlineSerialQueue>("scripter"), &counting);
        }
        EXPECT_NE(std::ranges::find(startSteps, "item moved"), startSteps.end())
            << describeKill(killAt);

        for (int startKillAt = 1; startKillAt <= static_cast<int>(startSteps.size());
             ++startKillAt) {
            useCopyOf(killed, run / ("start " + std::to_string(startKillAt)) / "Scripter");
            runWritesKilledAt(startKillAt, [&](platform::WriteStepObserver observer) {
                ObservedFileManager killing(std::move(observer));
                (void)makeStore(std::make_unique<platform::InlineSerialQueue>("scripter"),
                                &killing);
            });
            expectStartFindsOneOf(allowedAfter(killAt), describeKill(killAt) +
                                                            ", its next start killed after step " +
                                                            std::to_string(startKillAt) + " (" +
                                                            startSteps[startKillAt - 1] + ")");
        }
    }
}

}  // namespace
}  // namespace lumora::testing
