#include <set>

#include "KilledWrites.h"
#include "OrvoStorageFixture.h"
#include "model/StoredJson.h"

namespace lumora::testing {
namespace {

// The store's writes from a first start on a legacy folder: the migration, two rounds of the
// shared files and a preset saved over itself. A child process runs them and is killed at one
// chosen step of its writers; the store opened again afterwards must hold each file whole, in
// its old or its new form, with every preset record in step with its snapshot and nothing
// half-done left behind.
class OrvoStorageKillTests : public OrvoStorageFixture {
protected:
    static OrvoSettings settingsOf(int generation) {
        OrvoSettings settings;
        settings.slotLabelStyle = "GENERATION " + std::to_string(generation);
        return settings;
    }
    static SlotMap<std::string> setNamesOf(int generation) {
        return {{1, "Set " + std::to_string(generation)}, {2, "Second"}};
    }
    static OrvoSavedProfile lookOf(int generation) {
        OrvoSavedProfile profile;
        profile.name = "Look";
        profile.savedAt = *parseIso8601("2026-05-06T07:08:09Z");
        profile.orvoSettings = settingsOf(generation);
        profile.setNames = setNamesOf(generation);
        return profile;
    }

    // The folder of an earlier release, holding generation 0 and a preset saved from it.
    static void placeLegacyFolder(const std::filesystem::path& applicationSupport) {
        const auto legacy = applicationSupport / "BriseledOrvo";
        writeFile(legacy / "settings.json", encodeStoredValue(settingsOf(0)));
        writeFile(legacy / "setNames.json", encodeStoredValue(setNamesOf(0)));
        writeFile(legacy / "lightSettingsTables" / "set-2.json", legacyTable());
        const auto preset = legacy / "profiles" / "Single Session";
        writeFile(preset / "Look.json", encodeStoredValue(lookOf(0)));
        writeFile(preset / "Look.assets" / "settings.json", encodeStoredValue(settingsOf(0)));
        writeFile(preset / "Look.assets" / "setNames.json", encodeStoredValue(setNamesOf(0)));
    }
    // Large enough that its copy takes several steps; a table, as its reader reads it.
    static std::string legacyTable() {
        auto table = OrvoLightSettingsTable::default_();
        table.groups.front().label = std::string(200 * 1024, 'x');
        return encodeStoredValue(table);
    }

    static void runWrites(const std::filesystem::path& applicationSupport,
                          platform::WriteStepObserver observer) {
        platform::TestClock clock;
        platform::ManualRunLoop runLoop{clock};
        platform::NotificationCenter notifications;
        platform::MemoryCredentialStore credentials;
        OrvoStorage store({.rootURL = applicationSupport / "Lumora",
                           .applicationSupportURL = applicationSupport,
                           .writeStepObserver = std::move(observer)},
                          notifications, credentials, runLoop);
        for (int generation : {1, 2}) {
            store.writeSettings(settingsOf(generation));
            store.saveSetNames(setNamesOf(generation));
            store.saveProfile(lookOf(generation));
        }
    }

    // Runs the writes in a child killed at the numbered step (counted from 1); 0 lets it end.
    static void runWritesKilledAt(const std::filesystem::path& applicationSupport, int killAt) {
        testing::runWritesKilledAt(killAt, [&](platform::WriteStepObserver observer) {
            runWrites(applicationSupport, std::move(observer));
        });
    }

    template <typename T>
    static void expectOneOfTheGenerations(const std::filesystem::path& file, T (*valueOf)(int),
                                          const std::string& context) {
        std::set<std::string> forms;
        for (int generation : {0, 1, 2}) {
            forms.insert(encodeStoredValue(valueOf(generation)));
        }
        EXPECT_TRUE(forms.contains(readFile(file))) << context << ": " << file;
    }

    void expectWholeAndInStep(const std::filesystem::path& applicationSupport,
                              const std::string& context) {
        const auto root = applicationSupport / "Lumora";
        expectOneOfTheGenerations(root / "settings.json", &settingsOf, context);
        expectOneOfTheGenerations(root / "setNames.json", &setNamesOf, context);
        EXPECT_EQ(readFile(root / "lightSettingsTables" / "set-2.json"), legacyTable()) << context;

        const auto preset = root / "profiles" / "Single Session";
        expectOneOfTheGenerations(preset / "Look.json", &lookOf, context);
        const auto record = decodeStored<OrvoSavedProfile>(readFile(preset / "Look.json"));
        ASSERT_TRUE(record) << context;
        EXPECT_EQ(decodeStored<OrvoSettings>(readFile(preset / "Look.assets" / "settings.json")),
                  record->orvoSettings)
            << context;
        EXPECT_EQ(
            decodeStored<SlotMap<std::string>>(readFile(preset / "Look.assets" / "setNames.json")),
            record->setNames)
            << context;

        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto name = entry.path().filename().string();
            EXPECT_FALSE(name.starts_with(".saving-") || name.starts_with(".previous-") ||
                         platform::atomicWriteTargetName(name))
                << context << ": " << entry.path();
        }
    }
};

TEST_F(OrvoStorageKillTests, StoreOpenedAfterAKillAtAnyWriteStepHoldsWholeFilesInStep) {
    std::vector<std::string> steps;
    {
        TemporaryDirectory counted;
        placeLegacyFolder(counted.path());
        runWrites(counted.path(),
                  [&](std::string_view step, const auto&) { steps.emplace_back(step); });
    }
    // Every kind of step is among the points chosen: inside a migrated copy, inside a write,
    // and between the moves of a preset save.
    for (auto kind : {"part written", "half written", "temporary file flushed", "snapshot copied",
                      "former snapshot moved aside", "snapshot moved in", "record moved in"}) {
        EXPECT_NE(std::ranges::find(steps, kind), steps.end()) << kind;
    }

    for (int killAt = 0; killAt <= static_cast<int>(steps.size()); ++killAt) {
        TemporaryDirectory applicationSupport;
        placeLegacyFolder(applicationSupport.path());
        runWritesKilledAt(applicationSupport.path(), killAt);
        const auto context = killAt == 0 ? std::string("not killed")
                                         : "killed after step " + std::to_string(killAt) + " (" +
                                               steps[killAt - 1] + ")";
        OrvoStorage reopened({.rootURL = applicationSupport / "Lumora",
                              .applicationSupportURL = applicationSupport.path()},
                             notifications, credentials, runLoop);
        expectWholeAndInStep(applicationSupport.path(), context);
    }
}

}  // namespace
}  // namespace lumora::testing
