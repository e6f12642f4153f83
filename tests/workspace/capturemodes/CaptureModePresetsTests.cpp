/*
 * Checks the saved presets of the exposure, focus and plate modes, and how switches, buttons and
 * typing edit the tokens in a naming template. Saving goes through a scripted prompt into a JSON
 * file, and the tests compare that file with the controller's lists, selection and options and
 * with the status line. The file is read when the strip opens and again on a reload or when a
 * workspace preset is loaded, so a test writes it before open() or rereads it afterwards. The last
 * two tests run tables of edits, each row with its own start state and expected result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "text/Text.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;

// The mode presets and naming switches as the capture-mode popovers use them, on the strip's own
// preset file and a scripted name prompt.
class CaptureModePresetsTest : public WorkspaceFixture {
protected:
    // The name prompt shows this same path, so the tests compare against it as well as read and
    // write it.
    fs::path presetFile() const { return root() / "modePresets.json"; }
    // Parsing throws when the file is missing or is not JSON, so a test that expects no file asks
    // fs::exists() instead.
    nlohmann::json presetJson() const { return nlohmann::json::parse(readFile(presetFile())); }
    void writePresetFile(const std::string& text) const {
        // A test may write the file before open(), when the folder need not exist yet.
        fs::create_directories(root());
        writeFile(presetFile(), text);
    }
    // The file's place taken by a folder: every later write of the presets fails.
    void blockPresetWrites() const {
        // The file has to go first: a folder cannot be created where a regular file stands.
        fs::remove(presetFile());
        fs::create_directories(presetFile());
    }

    // A member, so the locale is in force from before the test body until after it.
    text::LocaleScope locale{"en_US"};
};

TEST_F(CaptureModePresetsTest, TheNamePromptSavesOnlyANamedConfirmedPreset) {
    auto& model = open();
    auto& modes = model.captureModes();
    // Five shots go into the first save; the change to nine further down makes it visible whether
    // an overwrite took place.
    model.captureModes().setExposureBracketOptions(ExposureBracketOptions{.shotCount = 5});

    // Cancel, then Save with a blank name: nothing is written, nothing is said.
    prompter.pressButton(1);
    // The scripted answers are used in order: button 1, Cancel, for the first prompt, then this
    // text for the second. Trimmed, it is empty and counts as no name.
    prompter.enterText(" \n ");
    modes.promptSaveExposurePreset();
    modes.promptSaveExposurePreset();
    EXPECT_FALSE(fs::exists(presetFile()));
    // Still the message from opening, so neither attempt has put up a status of its own.
    EXPECT_EQ(model.state().statusMessage, "Starting Lumora...");
    // Both attempts did ask. The check stops the test here, because the lines below index into the
    // list.
    ASSERT_EQ(prompter.shown().size(), 2u);
    const auto& asked = prompter.shown()[0];
    EXPECT_EQ(asked.message, "Save exposure preset");
    EXPECT_EQ(asked.informativeText, presetFile().string());
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_EQ(asked.accessory,
              (platform::AlertAccessory{.kind = platform::AlertAccessory::Kind::textField,
                                        .text = "",
                                        .placeholder = "Preset name",
                                        .width = 260,
                                        .height = 24}))
        << "nothing selected offers no name";

    // The blanks around the name are trimmed: title, status and list say "Sky".
    prompter.enterText("  Sky ");
    modes.promptSaveExposurePreset();
    ASSERT_EQ(modes.state().exposurePresets.size(), 1u);
    // Copied, to be compared after the overwrite, which must keep the preset's id.
    const std::string id = modes.state().exposurePresets[0].id;
    EXPECT_EQ(modes.state().selectedExposurePresetID, id);
    EXPECT_EQ(modes.selectedExposurePresetTitle(), "Sky");
    EXPECT_EQ(model.state().statusMessage, "Saved exposure preset: Sky");
    EXPECT_EQ(presetJson()["exposure"][0]["shotCount"], 5);

    // The selected preset's name is offered again; keeping it asks before overwriting.
    model.captureModes().setExposureBracketOptions(ExposureBracketOptions{.shotCount = 9});
    // Two kinds of question arrive in one save. The one with a text field is confirmed with the
    // name it offers; the other, whether to overwrite, gets button 1, Cancel.
    prompter.setResponder([](const platform::Alert& alert) {
        return alert.accessory.kind == platform::AlertAccessory::Kind::textField
                   ? platform::AlertResponse{.buttonIndex = 0, .text = alert.accessory.text}
                   : platform::AlertResponse{.buttonIndex = 1};
    });
    modes.promptSaveExposurePreset();
    // Three prompts came before: cancelled, blank and "Sky". This save adds the name prompt at
    // index 3 and the overwrite question at index 4.
    ASSERT_EQ(prompter.shown().size(), 5u);
    EXPECT_EQ(prompter.shown()[3].accessory.text, "Sky");
    const auto& overwrite = prompter.shown()[4];
    EXPECT_EQ(overwrite.message, "Overwrite existing exposure preset?");
    EXPECT_EQ(overwrite.informativeText, "\"Sky\" already exists. Overwrite its saved settings?");
    EXPECT_EQ(overwrite.buttons, (std::vector<std::string>{"Overwrite", "Cancel"}));
    EXPECT_EQ(overwrite.accessory.text, presetFile().string());
    // Declining the overwrite is reported, unlike cancelling the name prompt, which leaves the
    // status as it was.
    EXPECT_EQ(model.state().statusMessage, "Preset save cancelled");
    EXPECT_EQ(presetJson()["exposure"][0]["shotCount"], 5) << "declined: the file stays";

    // Button 0 now answers both questions: Save for the name, then Overwrite.
    prompter.setResponder([](const platform::Alert& alert) {
        return platform::AlertResponse{.buttonIndex = 0, .text = alert.accessory.text};
    });
    modes.promptSaveExposurePreset();
    // Overwriting replaces the entry in place: still one preset, under the same id, now with nine
    // shots.
    ASSERT_EQ(presetJson()["exposure"].size(), 1u);
    EXPECT_EQ(presetJson()["exposure"][0]["shotCount"], 9);
    EXPECT_EQ(presetJson()["exposure"][0]["id"], id);
    EXPECT_EQ(modes.state().selectedExposurePresetID, id);
    EXPECT_EQ(model.state().statusMessage, "Saved exposure preset: Sky");
}

TEST_F(CaptureModePresetsTest, OneNameKeyKeepsThePresetsId) {
    auto& modes = open().captureModes();
    // An accented name in composed form, one code point for each accented letter. The spellings
    // below are measured against it.
    prompter.enterText("\u00c9t\u00e9 A");
    modes.promptSaveFocusPreset();
    ASSERT_EQ(modes.state().focusPresets.size(), 1u);
    const std::string id = modes.state().focusPresets[0].id;

    // Letter case, blanks and line breaks around it, and accents written as a base letter and
    // a combining mark: all the same name.
    const std::vector<std::string> sameName = {"\u00e9t\u00e9 a", "  \u00c9T\u00c9 A\n",
                                               "E\u0301te\u0301 A", "\te\u0301TE\u0301 a "};
    for (const auto& typed : sameName) {
        // Two answers are queued, since a name already in use brings up a second question: the
        // text for the name prompt, button 0 for the overwrite.
        prompter.enterText(typed);
        prompter.pressButton(0);
        modes.promptSaveFocusPreset();
        EXPECT_EQ(prompter.shown().back().message, "Overwrite existing focus preset?") << typed;
        ASSERT_EQ(modes.state().focusPresets.size(), 1u) << typed;
        EXPECT_EQ(modes.state().focusPresets[0].id, id) << typed;
        // The latest spelling wins while the id stays. The last one, for instance, loses its tab
        // and trailing blank, and each base letter with its combining mark becomes one code point.
        EXPECT_EQ(modes.state().focusPresets[0].name,
                  text::canonical(text::trimmedWhiteSpace(typed)))
            << "the new spelling is kept, trimmed and composed";
        EXPECT_EQ(modes.state().selectedFocusPresetID, id);
    }

    // Without the accent it is another name: no question, a second preset.
    const auto shownBefore = prompter.shown().size();
    // One queued answer is enough, because a new name brings no overwrite question. The count of
    // prompts goes up by exactly one.
    prompter.enterText("Ete A");
    modes.promptSaveFocusPreset();
    EXPECT_EQ(prompter.shown().size(), shownBefore + 1);
    ASSERT_EQ(modes.state().focusPresets.size(), 2u);
    EXPECT_NE(modes.state().selectedFocusPresetID, id);
}

TEST_F(CaptureModePresetsTest, SelectingTakesUpThePresetsOptions) {
    // The exposure entry has no template, just a prefix, a suffix and the indicator switch; the
    // focus entry has a template as well as a prefix and suffix; the plate text holds the word
    // "plate". The three thus take different ways to their options.
    writePresetFile(R"({"exposure":[
        {"id":"E1","name":"Word","shotCount":5,"incrementClicks":2,"driverRawValue":"shutter",
         "orderRawValue":"neutralLowHigh","prefix":" Word ","suffix":"end",
         "includeExposureIndicator":true,"colorTag":4}],
      "focus":[
        {"id":"F1","name":"Macro","shotCount":12,"focusStep":3,"namingTemplate":"Look",
         "prefix":"P","suffix":"S","useTwoDigitCounter":true,"focusCounterValue":7,
         "openInHeliconFocus":true}],
      "plates":[
        {"id":"P1","name":"Plates","affixPositionRawValue":"prefix","affixText":"plate-1",
         "insertAffixBeforeCounter":false}]})");
    auto& model = open();
    auto& modes = model.captureModes();
    ASSERT_EQ(modes.state().exposurePresets.size(), 1u) << "read when the strip opens";

    const auto before = modes.state().exposureBracketOptions;
    // An id without a preset is still taken as the selection. The options stay as they were and
    // the title is empty.
    modes.selectExposurePreset("gone");
    EXPECT_EQ(modes.state().selectedExposurePresetID, "gone");
    EXPECT_EQ(modes.state().exposureBracketOptions, before) << "no preset, no change";
    EXPECT_EQ(modes.selectedExposurePresetTitle(), "");

    modes.selectExposurePreset("E1");
    const auto& exposure = modes.state().exposureBracketOptions;
    EXPECT_EQ(modes.selectedExposurePresetTitle(), "Word");
    // Built from the old fields: " Word " is trimmed, then "end" and the indicator token are
    // joined on with underscores.
    EXPECT_EQ(exposure.namingTemplate, "Word_end_[EV INDICATOR]");
    EXPECT_EQ(exposure.prefix, "");
    EXPECT_EQ(exposure.suffix, "") << "folded into the template, not added twice";
    EXPECT_EQ(exposure.shotCount, 5);
    EXPECT_EQ(exposure.driver, ExposureBracketDriver::shutter);
    EXPECT_EQ(exposure.order, ExposureBracketOrder::neutralLowHigh);
    EXPECT_EQ(exposure.colorTag, 4);

    int announcements = 0;
    const auto subscription = model.changes().subscribe([&] { ++announcements; });
    modes.selectFocusPreset("F1");
    const auto& focus = modes.state().focusBracketOptions;
    // The entry's own template "Look" is used, so the prefix "P" and suffix "S" do not show up in
    // it. The counter switch is on, which adds the token at the end.
    EXPECT_EQ(focus.namingTemplate, "Look_[COUNTER]") << "the counter rule holds";
    EXPECT_EQ(focus.prefix, "");
    EXPECT_EQ(focus.suffix, "");
    EXPECT_EQ(focus.focusCounterValue, 7);
    EXPECT_FALSE(focus.openInHeliconFocus);
    // An upper bound, not an exact number: fewer announcements are fine, more would mean that a
    // step assigns the state repeatedly.
    EXPECT_LE(announcements, 5) << "selection, options, counter token, prefix, suffix";

    modes.selectPlatePreset("P1");
    const auto& plate = modes.state().plateCaptureOptions;
    // The word in "plate-1" becomes the token while the rest of the text is kept. Affix naming is
    // on afterwards although the file does not mention it.
    EXPECT_EQ(plate.affixText, "[PLATE]-1");
    EXPECT_EQ(plate.affixPosition, PlateAffixPosition::prefix);
    EXPECT_FALSE(plate.insertAffixBeforeCounter);
    EXPECT_TRUE(plate.useAffixNaming);
}

TEST_F(CaptureModePresetsTest, DeletingDropsTheSelectionAndKeepsTheOptions) {
    auto& model = open();
    auto& modes = model.captureModes();
    modes.deleteSelectedPlatePreset();
    EXPECT_FALSE(fs::exists(presetFile())) << "nothing selected, nothing written";
    EXPECT_EQ(model.state().statusMessage, "Starting Lumora...");

    prompter.enterText("Keep");
    modes.promptSavePlatePreset();
    prompter.enterText("Gone");
    modes.promptSavePlatePreset();
    EXPECT_EQ(modes.selectedPlatePresetTitle(), "Gone");
    // Changes the options after the save, so they no longer match the preset being deleted. If
    // deleting restored or reset them, the comparison below would fail.
    modes.insertPlateCounterToken();
    const auto options = modes.state().plateCaptureOptions;

    modes.deleteSelectedPlatePreset();
    EXPECT_EQ(modes.state().selectedPlatePresetID, "");
    // Deleting goes by the selection, which the second save had moved to "Gone"; "Keep" stays both
    // in the list and in the file.
    ASSERT_EQ(modes.state().platePresets.size(), 1u);
    EXPECT_EQ(modes.state().platePresets[0].name, "Keep");
    EXPECT_EQ(presetJson()["plates"].size(), 1u);
    EXPECT_EQ(modes.state().plateCaptureOptions, options);
    EXPECT_EQ(model.state().statusMessage, "Deleted plate preset");
}

TEST_F(CaptureModePresetsTest, AFailedWriteNeitherClaimsSuccessNorMovesTheSelection) {
    auto& model = open();
    auto& modes = model.captureModes();
    const StatusHistory history(model);
    prompter.enterText("Kept");
    modes.promptSaveExposurePreset();
    const std::string kept = modes.state().selectedExposurePresetID;
    // The rest of the test needs a real selection: with an empty id, a selection that was lost
    // would look like one that was kept.
    ASSERT_FALSE(kept.empty());

    // From here on saving and deleting both fail. The file with "Kept" is gone too, so what the
    // controller still shows comes from its own state.
    blockPresetWrites();
    prompter.enterText("Lost");
    modes.promptSaveExposurePreset();
    const std::string saveFailure = "Could not save exposure preset: ";
    // Only the start of the message is fixed; the reason after it comes from the failed write and
    // may differ between systems. The size check makes sure that there is a reason.
    EXPECT_TRUE(model.state().statusMessage.starts_with(saveFailure))
        << model.state().statusMessage;
    EXPECT_GT(model.state().statusMessage.size(), saveFailure.size()) << "with the reason";
    EXPECT_FALSE(history.contains("Saved exposure preset: Lost"));
    EXPECT_EQ(modes.state().selectedExposurePresetID, kept);
    EXPECT_EQ(modes.selectedExposurePresetTitle(), "Kept");

    // Works on "Kept", since the failed save did not move the selection. After the failed delete
    // it must still be selected.
    modes.deleteSelectedExposurePreset();
    const std::string deleteFailure = "Could not delete exposure preset: ";
    EXPECT_TRUE(model.state().statusMessage.starts_with(deleteFailure))
        << model.state().statusMessage;
    EXPECT_GT(model.state().statusMessage.size(), deleteFailure.size());
    EXPECT_FALSE(history.contains("Deleted exposure preset"));
    EXPECT_EQ(modes.state().selectedExposurePresetID, kept);
}

TEST_F(CaptureModePresetsTest, AnUnreadableFileEmptiesTheListsAndTheSelections) {
    auto& modes = open().captureModes();
    prompter.enterText("Sky");
    modes.promptSaveExposurePreset();
    prompter.enterText("Macro");
    modes.promptSaveFocusPreset();
    ASSERT_FALSE(modes.state().selectedFocusPresetID.empty());

    // The plates' list is required even when it has nothing to hold.
    auto json = presetJson();
    // The result is still valid JSON, and its exposure and focus entries are untouched. The
    // missing list alone makes the whole file count as unreadable.
    json.erase("plates");
    writePresetFile(json.dump());
    modes.reloadModePresets();
    // No part of the file is taken over: the exposure and focus lists are emptied along with the
    // rest, and the selections go with them, so no id is left without a preset.
    EXPECT_TRUE(modes.state().exposurePresets.empty());
    EXPECT_TRUE(modes.state().focusPresets.empty());
    EXPECT_EQ(modes.state().selectedExposurePresetID, "");
    EXPECT_EQ(modes.state().selectedFocusPresetID, "");
}

TEST_F(CaptureModePresetsTest, LoadingAWorkspacePresetRereadsTheModePresets) {
    OrvoSavedProfile profile;
    profile.name = "Day";
    profile.sourceSetSlots = {1};
    profile.sourceWorkspaceSlot = 1;
    profile.orvoSettings.sessionSetSlots = {{1, {1}}};
    // The switch is on but the template has no counter token. Loading must apply the counter rule,
    // which turns "Day" into "Day_[COUNTER]".
    profile.orvoSettings.lastFocusBracketOptions.useTwoDigitCounter = true;
    profile.orvoSettings.lastFocusBracketOptions.namingTemplate = "Day";
    // Stored before the strip opens, so the profile is there when it is loaded by name below.
    ASSERT_TRUE(storage().saveProfile(profile));
    auto& model = open();
    auto& modes = model.captureModes();
    // Leaves a focus preset selected, which the replaced file no longer has. Rereading must drop
    // both the preset and the selection.
    prompter.enterText("Mine");
    modes.promptSaveFocusPreset();
    // Meanwhile the other strip replaced the presets.
    writePresetFile(R"({"exposure":[],"focus":[],"plates":[
        {"id":"P9","name":"Theirs","affixPositionRawValue":"suffix","affixText":""}]})");

    ASSERT_TRUE(model.presets().loadWorkspacePreset("Day"));
    EXPECT_EQ(modes.state().focusBracketOptions.namingTemplate, "Day_[COUNTER]");
    EXPECT_TRUE(modes.state().focusPresets.empty());
    EXPECT_EQ(modes.state().selectedFocusPresetID, "");
    ASSERT_EQ(modes.state().platePresets.size(), 1u);
    EXPECT_EQ(modes.state().platePresets[0].name, "Theirs");
}

// One switch or field edit on a template, and the template and switches it leaves. The switch
// is the focus counter or the exposure indicator.
struct TemplateEdit {
    // The first three values are the state before the edit, the last three the state it must
    // leave. The rows and the loops that unpack them go by position, so a field added or moved
    // here has to be changed in both tests.
    std::string start;
    bool switchOn;
    bool naming;
    std::function<void(CaptureModesController&)> edit;
    std::string kept;
    bool switchAfter;
    bool namingAfter;
};

TEST_F(CaptureModePresetsTest, FocusSwitchesAndTypingEditTheTemplate) {
    auto& model = open();
    auto& modes = model.captureModes();
    int announcements = 0;
    const auto subscription = model.changes().subscribe([&] { ++announcements; });
    using C = CaptureModesController;
    const auto counterOn = [](C& c) { c.setFocusCounterEnabled(true); };
    // Makes an edit that types the given text. The inner function holds its own copy, because it
    // runs long after this call has returned.
    const auto typed = [](std::string text) {
        return [text](C& c) { c.setFocusNamingTemplate(text); };
    };
    // Adding a token puts in an underscore unless the template is empty or already ends in one: ""
    // gives "[COUNTER]", "Look_" gives "Look_[FOCUS BRKT]". Removing a token takes its separator
    // along. Typing sets the counter switch by what the text holds: "Look-counter" becomes
    // "Look-[COUNTER]" and turns it on, while "shot_counter" stays plain text. Each of these edits
    // leaves naming on, also where it was off before.
    const std::vector<TemplateEdit> edits = {
        {"", false, false, counterOn, "[COUNTER]", true, true},
        {"Look", false, true, counterOn, "Look_[COUNTER]", true, true},
        {"Look_[COUNTER]", true, true, [](C& c) { c.setFocusCounterEnabled(false); }, "Look", false,
         true},
        {"Look_[COUNTER]", true, true, typed("Look"), "Look", false, true},
        {"Look", false, true, typed("Look-counter"), "Look-[COUNTER]", true, true},
        {"Look", false, true, typed("shot_counter"), "shot_counter", false, true},
        {"Look_", false, false, [](C& c) { c.toggleFocusFocusBracketToken(); }, "Look_[FOCUS BRKT]",
         false, true},
        {"Look_[focus_brkt]", false, true, [](C& c) { c.toggleFocusFocusBracketToken(); }, "Look",
         false, true},
        {"[brkt]_Look", false, false, [](C& c) { c.toggleFocusBracketToken(); }, "Look", false,
         true},
        {"Look", true, true, [](C& c) { c.toggleFocusBracketToken(); }, "Look_[COUNTER]_[BRKT]",
         true, true},
        // The counter stays while the switch is on: removing it puts it back at the end.
        {"[COUNTER]_Look", true, true, [](C& c) { c.removeFocusCounterToken(); }, "Look_[COUNTER]",
         true, true},
        {"Look__x", false, true, [](C& c) { c.removeFocusCounterToken(); }, "Look_x", false, true},
    };
    for (const auto& [start, counter, naming, edit, kept, counterAfter, namingAfter] : edits) {
        FocusBracketOptions options;
        options.namingTemplate = start;
        options.useTwoDigitCounter = counter;
        options.useAffixNaming = naming;
        modes.setFocusBracketOptions(options);
        // Set to zero after the start state is in place, so that just the announcements of the
        // edit are counted.
        announcements = 0;
        edit(modes);
        const auto& after = modes.state().focusBracketOptions;
        EXPECT_EQ(after.namingTemplate, kept) << start;
        EXPECT_EQ(after.useTwoDigitCounter, counterAfter) << start;
        EXPECT_EQ(after.useAffixNaming, namingAfter) << start;
        EXPECT_LE(announcements, 4) << start << ": each step assigns at most once more";
    }
    modes.setFocusNamingTemplate("Look_[FOCUS BRKT]");
    // The two tokens are told apart although the name of one ends in the other's: "[FOCUS BRKT]"
    // does not count as "[BRKT]".
    EXPECT_TRUE(modes.focusTemplateHasFocusBracketToken());
    EXPECT_FALSE(modes.focusTemplateHasBracketToken());
}

TEST_F(CaptureModePresetsTest, ExposureSwitchesAndTypingEditTheTemplate) {
    auto& modes = open().captureModes();
    using C = CaptureModesController;
    const auto typed = [](std::string text) {
        return [text](C& c) { c.setExposureNamingTemplate(text); };
    };
    const auto bracket = [](C& c) { c.toggleExposureBracketToken(); };
    // Typing turns the indicator switch off only if the token was there before and is now gone,
    // and turns it on when the token appears. Typed text is also tidied: "Look__[exposure]"
    // becomes "Look_[EV INDICATOR]", whereas the insert button leaves "a__[exposure]" alone
    // because the token is already present. Unlike the focus counter, a removed indicator is not
    // put back while its switch is on.
    const std::vector<TemplateEdit> edits = {
        // A template that never held the indicator leaves its switch alone.
        {"", true, true, typed("Look"), "Look", true, true},
        {"Look_[EV INDICATOR]", true, true, typed("Look_"), "Look_", false, true},
        {"Look", false, true, typed("Look__[exposure]"), "Look_[EV INDICATOR]", true, true},
        {"Look_", false, false, bracket, "Look_[BRKT]", false, true},
        {"Look_[BRKT]", false, true, bracket, "Look", false, true},
        {"Look", false, true, [](C& c) { c.toggleExposureEVBracketToken(); }, "Look_[EV BRKT]",
         false, true},
        {"Look_[ev_brkt]_x", false, true, [](C& c) { c.toggleExposureEVBracketToken(); }, "Look_x",
         false, true},
        // The indicator buttons touch neither the switch nor naming.
        {"a__[exposure]", false, false, [](C& c) { c.insertExposureIndicatorToken(); },
         "a__[exposure]", false, false},
        {"Look", false, false, [](C& c) { c.insertExposureIndicatorToken(); },
         "Look_[EV INDICATOR]", false, false},
        {"Look_[EV INDICATOR]_x", true, true, [](C& c) { c.removeExposureIndicatorToken(); },
         "Look_x", true, true},
        {"Look__x", false, true, [](C& c) { c.removeExposureIndicatorToken(); }, "Look_x", false,
         true},
    };
    for (const auto& [start, indicator, naming, edit, kept, indicatorAfter, namingAfter] : edits) {
        ExposureBracketOptions options;
        options.namingTemplate = start;
        options.includeExposureIndicator = indicator;
        options.useAffixNaming = naming;
        // Replaces the options as a whole, so nothing from the row before carries over into this
        // one.
        modes.setExposureBracketOptions(options);
        edit(modes);
        const auto& after = modes.state().exposureBracketOptions;
        EXPECT_EQ(after.namingTemplate, kept) << start;
        EXPECT_EQ(after.includeExposureIndicator, indicatorAfter) << start;
        EXPECT_EQ(after.useAffixNaming, namingAfter) << start;
    }
    // Tokens are recognised in lower case and in the short form "[exposure]" too. "[brkt]" counts
    // as the plain bracket token and not as the EV one.
    modes.setExposureNamingTemplate("[brkt]-[exposure]");
    EXPECT_TRUE(modes.exposureTemplateHasBracketToken());
    EXPECT_TRUE(modes.exposureTemplateHasIndicatorToken());
    EXPECT_FALSE(modes.exposureTemplateHasEVBracketToken());

    // The second call finds the token already in the affix text and leaves the text unchanged.
    modes.insertPlateCounterToken();
    modes.insertPlateCounterToken();
    EXPECT_EQ(modes.state().plateCaptureOptions.affixText, "[COUNTER]") << "added once";
}

}  // namespace
}  // namespace lumora::testing
