/*
 * Exercises the store that keeps exposure, focus and plate presets together in one JSON file. A
 * save or delete reads the file, changes one list and writes all three back, while the load calls
 * return a list sorted by name. The tests compare the raw text as well as the loaded presets,
 * because the key order, the missing keys and the stored spelling are part of the format. Presets
 * become capture options through options(), which fills in what a file leaves out. A file that
 * cannot be read loads as empty lists and is copied aside before the next save replaces it.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "capture/ModePresetStore.h"
#include "platform/Log.h"
#include "support/TemporaryDirectory.h"
#include "text/Text.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder and an empty log. The fixed locale keeps name order and letter
// case independent of the machine that runs the tests.
class ModePresetStoreTest : public ::testing::Test {
protected:
    ModePresetStoreTest() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
    }

    std::string fileText() const { return testing::readFile(store.fileURL()); }
    // Creates the folder first, since a test may plant a file before the store has saved anything.
    void writeFileText(const std::string& text) const {
        fs::create_directories(store.fileURL().parent_path());
        testing::writeFile(store.fileURL(), text);
    }
    static std::vector<std::string> loggedLines() {
        std::vector<std::string> lines;
        for (const auto& entry : log::recentEntries()) {
            lines.push_back(entry.text);
        }
        return lines;
    }
    template <typename Preset>
    static std::vector<std::string> names(const std::vector<Preset>& presets) {
        std::vector<std::string> found;
        for (const auto& preset : presets) {
            found.push_back(preset.name);
        }
        return found;
    }

    testing::TemporaryDirectory root;
    ModePresetStore store{root / "Lumora"};
    text::LocaleScope locale{"en_US"};
};

TEST_F(ModePresetStoreTest, ASaveWritesCompactJsonInFieldOrder) {
    // A store without a file loads as empty and is not an error.
    EXPECT_TRUE(store.loadFocusPresets().empty());
    FocusBracketOptions options;
    options.shotCount = 8;
    options.focusStep = 2;
    // These inputs are changed on the way to the file: the double underscore shrinks to one, the
    // token becomes upper case, the counter 0 is stored as 1, and the last flag, true here, is
    // written as false. The blanks and the line break around the name are cut off.
    options.namingTemplate = "Look__[counter]";
    options.focusCounterValue = 0;
    options.colorTag = 3;
    options.openInHeliconFocus = true;
    const auto saved = store.saveFocusPreset("  Macro \n", options);
    ASSERT_TRUE(saved);
    // An id is a UUID in its usual text form, 36 characters with hyphens, in upper case. It is
    // random, so the expected text below is built around the returned one.
    EXPECT_EQ(saved->id.size(), 36u);
    EXPECT_EQ(saved->id, text::uppercased(saved->id));
    EXPECT_EQ(fileText(), R"({"exposure":[],"focus":[{"id":")" + saved->id +
                              R"(","name":"Macro","shotCount":8,"focusStep":2,)"
                              R"("doubleTapStepTwo":false,"useAffixNaming":true,)"
                              R"("namingTemplate":"Look_[COUNTER]","prefix":"","suffix":"",)"
                              R"("useTwoDigitCounter":false,"focusCounterValue":1,)"
                              R"("insertAffixBeforeCounter":true,"colorTag":3,)"
                              R"("openInHeliconFocus":false,"openLiveView":true,)"
                              R"("resetFocusWhenComplete":true}],"plates":[]})");

    ExposureBracketOptions exposure;
    exposure.driver = ExposureBracketDriver::shutter;
    exposure.order = ExposureBracketOrder::lowHighNeutral;
    const auto savedExposure = store.saveExposurePreset("Sky", exposure);
    ASSERT_TRUE(savedExposure);
    // The ordered variant of the parser keeps the keys as they stand in the file. The default one
    // would sort them, and the comparison of field order would mean nothing.
    const auto json = nlohmann::ordered_json::parse(fileText());
    EXPECT_EQ(json["exposure"][0].dump(),
              R"({"id":")" + savedExposure->id +
                  R"(","name":"Sky","shotCount":7,"incrementClicks":1,)"
                  R"("driverRawValue":"shutter","orderRawValue":"lowHighNeutral",)"
                  R"("useAffixNaming":true,"namingTemplate":"","prefix":"","suffix":"",)"
                  R"("includeExposureIndicator":false,"insertAffixBeforeCounter":true})")
        << "no colour tag leaves the key out";
    EXPECT_EQ(json["focus"][0]["name"], "Macro") << "the other lists are written back as read";
}

TEST_F(ModePresetStoreTest, TheSameNameReplacesInPlaceAndKeepsTheId) {
    // The plates list starts as "Été A" and "Beta", so the entry to be replaced is not the last
    // one and a move to the end would be noticed.
    const auto first = store.savePlatePreset("\u00c9t\u00e9 A", {});
    const auto second = store.savePlatePreset("Beta", {});
    ASSERT_TRUE(first && second);
    PlateCaptureOptions changed;
    changed.affixText = "plate-2";
    // Decomposed accents, other letter case and blanks: the same name.
    const auto replaced = store.savePlatePreset(" e\u0301te\u0301 a\t", changed);
    ASSERT_TRUE(replaced);
    // The id stays with the entry, while the name takes the new spelling, trimmed and with
    // composed accents.
    EXPECT_EQ(replaced->id, first->id);
    EXPECT_EQ(replaced->name, "\u00e9t\u00e9 a");
    const auto json = nlohmann::json::parse(fileText());
    ASSERT_EQ(json["plates"].size(), 2u);
    EXPECT_EQ(json["plates"][0]["name"], "\u00e9t\u00e9 a") << "replaced where it stood";
    EXPECT_EQ(json["plates"][0]["affixText"], "[PLATE]-2");

    EXPECT_TRUE(store.savePlatePreset("alpha", {}));
    EXPECT_EQ(nlohmann::json::parse(fileText())["plates"][2]["name"], "alpha")
        << "a new name is appended in the file";
    // The order follows the language and not the bytes: "alpha" comes before "Beta", although an
    // upper-case B has the smaller code, and the accented name is placed under e.
    EXPECT_EQ(names(store.loadPlatePresets()),
              (std::vector<std::string>{"alpha", "Beta", "\u00e9t\u00e9 a"}))
        << "and listed in name order";
    // Letter case and outer blanks do not matter when names are compared, but accents do: "ete"
    // and "été" are two presets.
    EXPECT_TRUE(ModePresetStore::isSameName("  Stra\u00dfe", "STRA\u00dfE\n"));
    EXPECT_FALSE(ModePresetStore::isSameName("ete", "\u00e9t\u00e9"));
}

TEST_F(ModePresetStoreTest, DeletingRemovesExactIdsAndAlwaysRewrites) {
    const auto kept = store.saveExposurePreset("Keep", {});
    const auto gone = store.saveExposurePreset("Gone", {});
    ASSERT_TRUE(kept && gone);
    const std::string before = fileText();
    fs::remove(store.fileURL());
    writeFileText(before);
    // Ids are issued in upper case, so the lower-case spelling matches nothing. The call still
    // reports success, because success means that the file was written and not that a preset was
    // found.
    EXPECT_TRUE(store.deleteExposurePreset(text::lowercased(gone->id)));
    EXPECT_EQ(fileText(), before) << "ids compare exactly; nothing removed, same file";
    EXPECT_TRUE(store.deleteExposurePreset(gone->id));
    EXPECT_EQ(names(store.loadExposurePresets()), (std::vector<std::string>{"Keep"}));
}

TEST_F(ModePresetStoreTest, ApplyingAPresetFillsMissingOptionalFields) {
    // Several optional keys are absent on purpose, and some present values are odd: a capitalised
    // driver, an unknown order, a blank template, an empty position and an unknown key. None of
    // them makes the file unreadable.
    writeFileText(R"({"exposure":[
        {"id":"E1","name":"Word","shotCount":5,"incrementClicks":2,"driverRawValue":"Shutter",
         "prefix":" Word ","suffix":"","includeExposureIndicator":true},
        {"id":"E2","name":"Bare","shotCount":3,"incrementClicks":1,"driverRawValue":"shutter",
         "orderRawValue":"sideways","prefix":"","suffix":"","includeExposureIndicator":true,
         "colorTag":6, "unknown": [1]}],
      "focus":[
        {"id":"F1","name":"Blank","shotCount":4,"focusStep":3,"namingTemplate":"   ",
         "prefix":"A","suffix":"B","useTwoDigitCounter":true,"openInHeliconFocus":true},
        {"id":"F2","name":"Counter","shotCount":4,"focusStep":1,"prefix":"","suffix":"",
         "focusCounterValue":9,"openInHeliconFocus":false,"openLiveView":false}],
      "plates":[
        {"id":"P1","name":"Plate","affixPositionRawValue":"","affixText":"PLATE_x plate"},
        {"id":"P2","name":"Off","affixPositionRawValue":"prefix","affixText":" "}]})");
    const auto exposure = store.loadExposurePresets();
    ASSERT_EQ(exposure.size(), 2u);
    // Loading sorts by name, so index 0 is "Bare" although "Word" stands first in the file. The
    // focus and plate lists below are read in the same way.
    const auto bare = exposure[0].options();
    EXPECT_EQ(bare.namingTemplate, "[EV INDICATOR]");
    // Without the key, naming is on only if there is some text to add. Prefix and suffix are both
    // empty here, so it is off even though the template holds the indicator.
    EXPECT_FALSE(bare.useAffixNaming);
    EXPECT_EQ(bare.driver, ExposureBracketDriver::shutter);
    EXPECT_EQ(bare.order, ExposureBracketOrder::lowNeutralHigh);
    EXPECT_EQ(bare.colorTag, 6);
    const auto word = exposure[1].options();
    // A missing template is built from the trimmed prefix, the suffix and the indicator, joined by
    // underscores, and empty parts are left out. The prefix field itself keeps its blanks.
    EXPECT_EQ(word.namingTemplate, "Word_[EV INDICATOR]");
    EXPECT_TRUE(word.useAffixNaming);
    EXPECT_EQ(word.prefix, " Word ") << "prefix and suffix apply untrimmed";
    EXPECT_EQ(word.driver, ExposureBracketDriver::iso) << "the raw text must be exactly shutter";
    EXPECT_TRUE(word.insertAffixBeforeCounter);

    const auto focus = store.loadFocusPresets();
    ASSERT_EQ(focus.size(), 2u);
    const auto blank = focus[0].options();
    // A template of blanks counts as missing, so it is put together from A, B and the counter
    // token.
    EXPECT_EQ(blank.namingTemplate, "A_B_[COUNTER]");
    EXPECT_TRUE(blank.useAffixNaming);
    EXPECT_FALSE(blank.openInHeliconFocus) << "never applied, whatever the file holds";
    EXPECT_EQ(blank.focusCounterValue, 1);
    EXPECT_TRUE(blank.openLiveView);
    EXPECT_TRUE(blank.resetFocusWhenComplete);
    EXPECT_EQ(focus[1].options().focusCounterValue, 9);
    EXPECT_FALSE(focus[1].options().openLiveView);

    const auto plates = store.loadPlatePresets();
    ASSERT_EQ(plates.size(), 2u);
    // An empty position is not a known one and falls back to suffix.
    EXPECT_EQ(plates[1].options().affixPosition, PlateAffixPosition::suffix);
    // Only a whole word is replaced. In "PLATE_x plate" the underscore joins the first one to the
    // x, so just the second becomes the token.
    EXPECT_EQ(plates[1].options().affixText, "PLATE_x [PLATE]");
    EXPECT_TRUE(plates[1].options().useAffixNaming);
    EXPECT_EQ(plates[0].options().affixPosition, PlateAffixPosition::prefix);
    // The affix text is a single blank, which counts as no text and leaves naming off.
    EXPECT_FALSE(plates[0].options().useAffixNaming);
}

TEST_F(ModePresetStoreTest, ThePlateWordBecomesItsToken) {
    // A hyphen ends the word, so "Plate-2" is changed, while a further letter or an underscore on
    // either side protects it. A bracketed word gets no second pair of brackets. The last row
    // shows that the general clean-up of templates, with joined underscores and upper-case tokens,
    // applies here too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plate", "[PLATE]"},
        {"PLATE", "[PLATE]"},
        {"[Plate]", "[PLATE]"},
        {"Plate-2", "[PLATE]-2"},
        {"plates", "plates"},
        {"plate_shot", "plate_shot"},
        {"Set_plate__[counter]", "Set_plate_[COUNTER]"},
    };
    for (const auto& [typed, stored] : cases) {
        EXPECT_EQ(normalizedPlateAffix(typed), stored) << typed;
    }
}

TEST_F(ModePresetStoreTest, ACounterBelowTwoIsStoredAsOne) {
    // Zero, one and a negative value all end up as 1, so turning the counter off does not survive
    // a save. From 2 upwards the value goes through unchanged, as 12 shows.
    for (const int value : {0, 1, -3}) {
        FocusBracketOptions options;
        options.focusCounterValue = value;
        EXPECT_EQ(FocusBracketPreset::from("X", "x", options).focusCounterValue, 1) << value;
    }
    FocusBracketOptions options;
    options.focusCounterValue = 12;
    EXPECT_EQ(FocusBracketPreset::from("X", "x", options).options().focusCounterValue, 12);
}

TEST_F(ModePresetStoreTest, OneUnreadablePresetMakesTheWholeFileUnreadable) {
    // A preset with just its required keys. It is used in most of the files below, so that each of
    // them has one fault and would otherwise load.
    const std::string focus =
        R"({"id":"F","name":"f","shotCount":1,"focusStep":1,"prefix":"","suffix":"",)"
        R"("openInHeliconFocus":false})";
    const std::vector<std::string> unreadable = {
        // No "plates" key.
        R"({"exposure":[],"focus":[)" + focus + "]}",
        // A required key missing.
        R"({"exposure":[],"focus":[{"id":"F","name":"f","shotCount":1,"focusStep":1,)"
        R"("prefix":"","suffix":""}],"plates":[]})",
        // A value of the wrong type.
        R"({"exposure":[],"focus":[)" + focus +
            R"(],"plates":[{"id":"P","name":7,"affixPositionRawValue":"prefix","affixText":""}]})",
        R"({"exposure":[],"focus":[)" + focus +
            R"(],"plates":[{"id":"P","name":"p","affixPositionRawValue":"prefix",)"
            R"("affixText":"","colorTag":"red"}]})",
        "not json",
    };
    // Loads the same fragment in a complete file first. Without this, a mistake in the fragment
    // would make the empty lists below look right for the wrong reason.
    writeFileText(R"({"exposure":[],"focus":[)" + focus + R"(],"plates":[]})");
    EXPECT_EQ(store.loadFocusPresets().size(), 1u) << "the readable form of the fixture";
    for (const auto& text : unreadable) {
        writeFileText(text);
        EXPECT_TRUE(store.loadFocusPresets().empty()) << text;
        // Both lists are checked, since a fault in one has to empty the other as well.
        EXPECT_TRUE(store.loadPlatePresets().empty()) << text;
    }
}

TEST_F(ModePresetStoreTest, OnlyARequiredKeyIsMissedByTheWholeFile) {
    // Holds one preset per list with every optional key present, so a file that loads gives three
    // presets in total.
    const auto full = nlohmann::json::parse(R"({
      "exposure":[{"id":"E","name":"e","shotCount":3,"incrementClicks":1,"driverRawValue":"iso",
        "orderRawValue":"lowNeutralHigh","useAffixNaming":true,"namingTemplate":"x","prefix":"",
        "suffix":"","includeExposureIndicator":false,"insertAffixBeforeCounter":true,
        "colorTag":1}],
      "focus":[{"id":"F","name":"f","shotCount":1,"focusStep":1,"doubleTapStepTwo":false,
        "useAffixNaming":true,"namingTemplate":"x","prefix":"","suffix":"",
        "useTwoDigitCounter":false,"focusCounterValue":1,"insertAffixBeforeCounter":true,
        "colorTag":1,"openInHeliconFocus":false,"openLiveView":true,
        "resetFocusWhenComplete":true}],
      "plates":[{"id":"P","name":"p","useAffixNaming":true,"affixPositionRawValue":"prefix",
        "affixText":"","insertAffixBeforeCounter":true,"colorTag":1}]})");
    // The focus list requires openInHeliconFocus although its value is not applied on loading; a
    // file without that key is still unreadable.
    const std::map<std::string, std::set<std::string>> required = {
        {"exposure",
         {"id", "name", "shotCount", "incrementClicks", "driverRawValue", "prefix", "suffix"}},
        {"focus",
         {"id", "name", "shotCount", "focusStep", "prefix", "suffix", "openInHeliconFocus"}},
        {"plates", {"id", "name", "affixPositionRawValue", "affixText"}},
    };
    for (const auto& [list, keys] : required) {
        for (const auto& [key, value] : full[list][0].items()) {
            // Works on a fresh copy in each pass, so exactly one key is missing at a time. Without
            // colorTag all three presets load, while without shotCount none do, not even those in
            // the other two lists.
            auto json = full;
            json[list][0].erase(key);
            writeFileText(json.dump());
            const std::size_t loaded = store.loadExposurePresets().size() +
                                       store.loadFocusPresets().size() +
                                       store.loadPlatePresets().size();
            EXPECT_EQ(loaded, keys.contains(key) ? 0u : 3u) << list << " without " << key;
        }
    }
}

TEST_F(ModePresetStoreTest, AnUnreadableFileIsKeptAsideBeforeItIsWrittenOver) {
    // The focus entry has an id and nothing else, which is enough to make the file unreadable.
    const std::string unreadable = R"({"exposure":[],"focus":[{"id":"F"}]})";
    writeFileText(unreadable);
    ASSERT_TRUE(store.saveExposurePreset("New", {}));
    EXPECT_EQ(testing::readFile(root / "Lumora/modePresets.json.unreadable"), unreadable);
    // The save starts from empty lists, so the new preset is the only one in the file. The old
    // content exists in the copy alone.
    EXPECT_EQ(names(store.loadExposurePresets()), (std::vector<std::string>{"New"}));
    EXPECT_EQ(loggedLines(), (std::vector<std::string>{"Lumora storage kept an unreadable file as "
                                                       "modePresets.json.unreadable"}));

    // Writes once more, this time over a file that can be read. No second copy may appear and the
    // log must not grow, or every later save would leave another file behind.
    ASSERT_TRUE(store.deleteExposurePreset("none"));
    EXPECT_FALSE(fs::exists(root / "Lumora/modePresets.json.unreadable-2"))
        << "a readable file is written over as it is";
    EXPECT_EQ(loggedLines().size(), 1u);
}

TEST_F(ModePresetStoreTest, AFailedWriteIsReportedToTheCaller) {
    // A file where the storage folder should be makes every write fail.
    testing::writeFile(root / "blocked", "a file");
    // The storage folder would have to be created below a plain file, which the file system
    // refuses.
    const ModePresetStore blocked(root / "blocked" / "Lumora");
    const auto saved = blocked.saveFocusPreset("Lost", {});
    ASSERT_FALSE(saved);
    EXPECT_FALSE(saved.error().empty());
    EXPECT_FALSE(blocked.deleteFocusPreset("any"));
    EXPECT_TRUE(blocked.loadFocusPresets().empty());
    const auto lines = loggedLines();
    // One line comes from the save and one from the delete. The load in between finds no file,
    // which is normal and logs nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("Lumora mode preset write failed: ")) << lines[0];

    // A write that cannot replace the file leaves it as it was.
    ASSERT_TRUE(store.saveFocusPreset("Kept", {}));
    const std::string before = fileText();
    fs::create_directories(root / "Lumora" / "modePresets.json.tmp");
    const ModePresetStore other(root / "Lumora" / "modePresets.json.tmp");
    // A folder at the very path of the preset file cannot be replaced by a file, so the save has
    // to fail at that point although its parent folder exists.
    fs::create_directories(other.fileURL());
    EXPECT_FALSE(other.savePlatePreset("Lost", {})) << "a folder stands where the file goes";
    EXPECT_EQ(fileText(), before);
}

}  // namespace
}  // namespace lumora
