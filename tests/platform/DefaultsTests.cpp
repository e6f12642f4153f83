/*
 * Checks typed settings stored under string keys, both in memory and in a JSON file. A shared
 * function puts the two kinds through the same calls, and the file tests then reopen the file or
 * parse it to see what was really stored. The remaining tests cover files that cannot be read,
 * text that is not UTF-8 and writes that are refused. The log is shared by the whole process, so
 * the fixture empties it before each test that counts its lines.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "support/BadStoredFiles.h"
#include "support/MemoryDefaults.h"
#include "support/TemporaryDirectory.h"
#include "support/Unprivileged.h"

namespace lumora::platform {
namespace {

constexpr std::string_view welcomeDone = "Lumora.HasCompletedWelcomeV1";

class DefaultsFile : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardOutput(false);
        // Entries left by earlier tests would upset the exact line counts expected below.
        log::clearForTests();
    }
    void TearDown() override { log::setEchoToStandardOutput(true); }

    // The fixture does not create the Lumora folder, so the first successful write has to make it.
    std::filesystem::path file() const { return folder / "Lumora" / "defaults.json"; }
    std::filesystem::path keptAside() const {
        return folder / "Lumora" / "defaults.json.unreadable";
    }
    // Parsing throws when the content is not valid JSON, so a damaged file fails the test instead
    // of comparing as empty.
    nlohmann::json stored() const { return nlohmann::json::parse(testing::readFile(file())); }

    testing::TemporaryDirectory folder;
};

// Both kinds answer alike; the file kind must also survive a restart.
void expectTypedValues(Defaults& defaults) {
    defaults.setBool(welcomeDone, true);
    defaults.setInteger("Lumora.Count", -42);
    // A whole number is chosen on purpose: 2.0 must remain a double and not turn into the integer
    // 2.
    defaults.setDouble("Lumora.Ratio", 2.0);
    defaults.setText("Lumora.Name", "Studio A");

    EXPECT_EQ(defaults.boolValue(welcomeDone), true);
    EXPECT_EQ(defaults.integerValue("Lumora.Count"), -42);
    EXPECT_EQ(defaults.doubleValue("Lumora.Ratio"), 2.0);
    EXPECT_EQ(defaults.textValue("Lumora.Name"), "Studio A");

    // A value of another kind is no value, except that integers read as doubles.
    EXPECT_FALSE(defaults.integerValue("Lumora.Ratio"));
    EXPECT_FALSE(defaults.boolValue("Lumora.Count"));
    EXPECT_FALSE(defaults.textValue(welcomeDone));
    EXPECT_EQ(defaults.doubleValue("Lumora.Count"), -42.0);
    EXPECT_FALSE(defaults.boolValue("Lumora.Absent"));

    defaults.setBool(welcomeDone, false);
    // The getters return optionals, so this tells a stored false from a missing value; an empty
    // optional would not equal false.
    EXPECT_EQ(defaults.boolValue(welcomeDone), false);
    defaults.remove("Lumora.Name");
    // Removing a key that was never set must be harmless.
    defaults.remove("Lumora.NeverSet");
    EXPECT_FALSE(defaults.value("Lumora.Name"));
}

TEST(MemoryDefaults, StoresTypedValuesByKey) {
    MemoryDefaults defaults;
    expectTypedValues(defaults);
}

TEST_F(DefaultsFile, StoresTypedValuesThatSurviveARestart) {
    {
        // The inner scope destroys the first object before the file is opened again, so what is
        // read below can only come from disk.
        FileDefaults defaults(file());
        expectTypedValues(defaults);
    }
    FileDefaults reopened(file());
    EXPECT_EQ(reopened.boolValue(welcomeDone), false);
    EXPECT_EQ(reopened.integerValue("Lumora.Count"), -42);
    EXPECT_EQ(reopened.doubleValue("Lumora.Ratio"), 2.0);
    // This is the check that the file kept 2.0 as a double. The JSON comparison below cannot show
    // it, because nlohmann::json treats 2 and 2.0 as equal.
    EXPECT_FALSE(reopened.integerValue("Lumora.Ratio"));
    EXPECT_FALSE(reopened.value("Lumora.Name"));
    EXPECT_EQ(stored(), nlohmann::json::parse(
                            R"({"Lumora.HasCompletedWelcomeV1": false, "Lumora.Count": -42,
                                "Lumora.Ratio": 2.0})"));
}

TEST_F(DefaultsFile, ReadingAndRemovingAbsentKeysWritesNothing) {
    FileDefaults defaults(file());
    EXPECT_FALSE(defaults.boolValue(welcomeDone));
    defaults.remove(welcomeDone);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(DefaultsFile, KeepsEntriesOfOtherKindsWhenRewriting) {
    // A list and a null are kinds that the typed setters do not produce. They read as no value,
    // yet must survive when another key causes the file to be rewritten.
    testing::writeFile(file(), R"({"Lumora.List": [1, 2], "Lumora.Nothing": null})");
    FileDefaults defaults(file());
    EXPECT_FALSE(defaults.value("Lumora.List"));
    defaults.setBool(welcomeDone, true);
    EXPECT_EQ(stored(), nlohmann::json::parse(
                            R"({"Lumora.List": [1, 2], "Lumora.Nothing": null,
                                "Lumora.HasCompletedWelcomeV1": true})"));
}

// Whatever stands at the name that is no JSON object reads as empty and is set aside as the
// defaults are made, before anything writes: a start that writes nothing reads defaults again at
// the next start, not the same unreadable file.
TEST_F(DefaultsFile, AnUnreadableFileIsKeptAsideAtOnceAndReadsEmpty) {
    for (const auto& kind : testing::badStoredFiles()) {
        SCOPED_TRACE(kind.name);
        // Each round starts with an empty folder. Otherwise the file set aside in the previous
        // round would still hold the name, and the new one would get a numbered name.
        std::filesystem::remove_all(file().parent_path());
        std::filesystem::create_directories(file().parent_path());
        log::clearForTests();
        kind.place(file());

        FileDefaults defaults(file());
        EXPECT_FALSE(defaults.boolValue(welcomeDone));
        EXPECT_EQ(defaults.keptAsideAtStart(), keptAside());
        std::error_code error;
        // symlink_status looks at the name itself and does not follow a link, so a link to nowhere
        // still counts as present here and as gone below.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(keptAside(), error)));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file(), error)));
        const auto lines = log::recentEntries();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("defaults.json.unreadable"), std::string::npos);

        defaults.setBool(welcomeDone, true);
        EXPECT_EQ(stored(), nlohmann::json::parse(R"({"Lumora.HasCompletedWelcomeV1": true})"));
        // Once a good file has been written, the next start has nothing to set aside and reports
        // no path.
        EXPECT_FALSE(FileDefaults(file()).keptAsideAtStart());
    }
    // A second unreadable file never takes the first one's place.
    testing::writeFile(file(), "[true]");
    FileDefaults again(file());
    EXPECT_EQ(again.keptAsideAtStart(), keptAside().string() + "-2");
}

TEST_F(DefaultsFile, TextThatIsNotUtf8IsStillWritten) {
    FileDefaults defaults(file());
    // The byte E9 on its own is not valid UTF-8, and nlohmann's dump throws on such text by
    // default. As the entry stays in memory, it would also block later writes of other keys, which
    // is why a second value is set and read back.
    defaults.setText("Lumora.Name", std::string("caf\xE9", 4));
    defaults.setBool(welcomeDone, true);
    EXPECT_EQ(FileDefaults(file()).boolValue(welcomeDone), true);
}

TEST_F(DefaultsFile, FailedWriteSaysWhyUndoesTheChangeAndLeavesTheOldFileWhole) {
    {
        FileDefaults defaults(file());
        defaults.setInteger("Lumora.Count", 1);
        defaults.setBool(welcomeDone, true);
    }
    // The folder becomes read-only only after the first two values are stored. The refused writes
    // run as an unprivileged user because root is not held back by folder permissions.
    testing::ReadOnlyFolder readOnly(file().parent_path());
    // Problems inside are returned as text and reported by the expectation after the call, so the
    // callback itself uses no test macros.
    const auto outcome = testing::asUnprivilegedUser([&]() -> std::expected<void, std::string> {
        log::setEchoToStandardOutput(false);
        FileDefaults defaults(file());
        const auto changed = defaults.setInteger("Lumora.Count", 2);
        const auto added = defaults.setText("Lumora.Name", "Studio A");
        const auto removed = defaults.remove(welcomeDone);
        // Changing, adding and removing are refused separately; each must return an error that
        // contains the full path of the file.
        for (const auto* refused : {&changed, &added, &removed}) {
            if (*refused || refused->error().find(file().string()) == std::string::npos) {
                return std::unexpected("a refused write did not say which file it was for");
            }
        }
        // What this run reads is what the next run will read.
        if (defaults.integerValue("Lumora.Count") != 1 || defaults.value("Lumora.Name") ||
            defaults.boolValue(welcomeDone) != true) {
            return std::unexpected("a refused change was kept in memory");
        }
        const auto lines = log::recentEntries();
        // Three refused writes give exactly three log lines. Finding the prefix at position 0
        // means that the line starts with it.
        if (lines.size() != 3 || lines[0].text.find("Lumora defaults write failed: ") != 0) {
            return std::unexpected("the failures were not logged");
        }
        return {};
    });
    EXPECT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(stored(), nlohmann::json::parse(
                            R"({"Lumora.Count": 1, "Lumora.HasCompletedWelcomeV1": true})"));
}

}  // namespace
}  // namespace lumora::platform
