/*
 * Checks how workspace state becomes the records a device receives: the snapshot, the camera state
 * and the replies that wrap them. The selected Set is described from live state and another Set
 * from storage, so the tests give the two different values to show which source was read. The
 * tests of reply forms encode a response and parse it again, since the keys that matter are those
 * on the wire. The last test is a plain table over the library match and needs no workspace.
 */
#include <gtest/gtest.h>

#include <set>

#include "mobile/wire/OrvoHelperResponse.h"
#include "mobile/wire/WireJson.h"
#include "storage/OrvoStorage.h"
#include "workspace/ConnectedWorkspaceFixture.h"

namespace lumora::testing {
namespace {

// The keys of a record as it goes on the wire.
std::set<std::string> helperRecordKeys(const OrvoHelperResponse& response,
                                       const char* nested = nullptr) {
    // Goes through the real encoder rather than looking at the fields, because whether an unset
    // field is left out shows only in the encoded text.
    const auto line = encodeHelperResponse(response);
    EXPECT_TRUE(line.has_value());
    auto json = Json::parse(*line);
    // Without a nested name the keys are those of the reply itself; with one, such as "snapshot",
    // they are those of the record under that key.
    if (nested != nullptr) {
        json = json.at(nested);
    }
    std::set<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.insert(key);
    }
    return keys;
}

// Without a slot the request names no Set, which leaves the choice to the builder. The fresh ID
// lets a test see that the reply carries its own request's ID.
OrvoHelperRequest helperRecordRequest(std::optional<std::int64_t> setSlot = std::nullopt) {
    return OrvoHelperRequest{
        .requestID = Uuid::random(), .command = OrvoHelperCommand::snapshot, .setSlot = setSlot};
}

class HelperRecordBuilderTest : public ConnectedWorkspaceFixture {};

TEST_F(HelperRecordBuilderTest, ASingleSessionSnapshotDescribesTheLiveSelectedSet) {
    auto& model = openConnected();
    const int selected = model.sets().selectedSetSlot();
    // These saved values differ from the live ones of the connected camera, ISO 100 against 200
    // and 1/60 against 1/125, so the checks below would notice if the two records were swapped.
    saveForSet(model, selected, {.iso = "100", .shutter = "1/60", .aperture = "8", .lens = "50"});
    // The spaces around the name are there to be trimmed: the snapshot is expected to say "Hero".
    model.setTexts().setName("  Hero  ", selected);
    model.setTexts().setCameraHeight("1.6 m", selected);
    drain();
    auto& records = model.helperRecords();

    const auto snapshot =
        records.makeHelperSnapshot(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(snapshot.selectedSetID, selected);
    EXPECT_EQ(snapshot.cameraSettings.iso, "200");
    EXPECT_EQ(snapshot.cameraSettings.shutter, "1/125");
    ASSERT_TRUE(snapshot.savedCameraSettings);
    EXPECT_EQ(snapshot.savedCameraSettings->iso, "100");
    ASSERT_EQ(snapshot.cameraSlots.size(), 1u);
    EXPECT_EQ(snapshot.cameraSlots[0].title, "CAM A");
    EXPECT_EQ(snapshot.cameraSlots[0].state, "active");
    EXPECT_EQ(snapshot.cameraSlots[0].cameraName, "NIKON Z8");
    ASSERT_TRUE(snapshot.availableCameras);
    ASSERT_EQ(snapshot.availableCameras->size(), 1u);
    EXPECT_TRUE(snapshot.availableCameras->front().isAssigned);
    EXPECT_EQ(snapshot.availableCameras->front().state, "active");
    EXPECT_EQ(snapshot.sessionName, "Shoot");
    EXPECT_EQ(snapshot.sessionWorkflowMode, "single");
    // Outside a multi-camera workflow the list is empty, yet its key still goes on the wire, as
    // TheReplyFormsCarryTheirKeys checks.
    EXPECT_EQ(snapshot.setCameraContexts, std::vector<OrvoHelperSetCameraContext>{});
    EXPECT_EQ(snapshot.watchConnectionMode, "pairedIPhone");
    EXPECT_FALSE(snapshot.helperAllowsChanges);
    EXPECT_EQ(snapshot.selectedCaptureMode, "exposureBracket");
    EXPECT_FALSE(snapshot.runningCaptureMode);
    ASSERT_FALSE(snapshot.sets.empty());
    EXPECT_EQ(snapshot.sets.front().name, "Hero");
    EXPECT_EQ(snapshot.sets.front().cameraHeight, "1.6 m");
    // No distance was set for this Set, and it goes out as an empty string.
    EXPECT_EQ(snapshot.sets.front().distanceToSubject, "");
    EXPECT_EQ(snapshot.sets.front().workspaceLabel, "SLOT 1");
    EXPECT_EQ(snapshot.sets.front().workspaceAssigned, true);
    EXPECT_EQ(snapshot.sets.front().workspaceOpen, true);
    EXPECT_EQ(snapshot.sets.front().hasSavedContent, true);
    ASSERT_EQ(snapshot.folders.size(), 3u);
    EXPECT_EQ(snapshot.folders[0].name, "Capture");
    EXPECT_EQ(snapshot.folders[2].name, "Selects");
    // The expected state leaves the asset IDs empty because this test imports no reference files.
    EXPECT_EQ(snapshot.referenceLibrary,
              (OrvoHelperReferenceLibraryState{.scope = "bySet", .setSlot = selected}));
    ASSERT_TRUE(snapshot.selectFilter);
    EXPECT_EQ(snapshot.selectFilter->scope, "session");
    // The count is read from the live light table, not written as a number, so the check follows
    // the table's default.
    EXPECT_EQ(snapshot.lightGroups.size(),
              static_cast<std::size_t>(model.lightTable().state().lightSettingsTable.groupCount));
    EXPECT_EQ(snapshot.lightSettingsEnabledColumns,
              (std::vector<std::string>{"channel", "group", "type", "label", "modifier", "power",
                                        "meter", "distance", "colorTemperature"}));

    // The camera state of the same Set tells the same camera.
    const auto camera = records.makeHelperCameraState(std::nullopt, std::nullopt);
    EXPECT_EQ(camera.selectedSetID, selected);
    EXPECT_EQ(camera.cameraSettings, snapshot.cameraSettings);
    EXPECT_EQ(camera.savedCameraSettings, snapshot.savedCameraSettings);
    EXPECT_EQ(camera.cameraSlots, snapshot.cameraSlots);
    EXPECT_EQ(camera.availableCameras, snapshot.availableCameras);
    EXPECT_EQ(camera.availableCameraSettings, snapshot.availableCameraSettings);
    EXPECT_EQ(camera.sessionName, "Shoot");
    EXPECT_EQ(camera.setCameraContexts, std::vector<OrvoHelperSetCameraContext>{});
}

TEST_F(HelperRecordBuilderTest, AnotherSetIsDescribedFromItsStoredState) {
    auto& model = openConnected();
    const int selected = model.sets().selectedSetSlot();
    const int other = *model.sets().addSet(1);
    // The first Set is selected again so that the added one is not the live Set. Otherwise the
    // snapshot could be filled from live state and the test would prove nothing about storage.
    model.sets().selectSet(selected);
    drain();
    ASSERT_EQ(model.sets().selectedSetSlot(), selected);

    // The other Set's own light table of three groups out of six stored, and its own styles.
    auto groups = OrvoLightSettingsTable::defaultGroups(6);
    groups[0].label = "Key";
    storage().saveLightSettingsTable(3, groups, {LightSettingsField::label}, other);
    CaptureOneAdjustState adjust = CaptureOneAdjustState::empty();
    const auto style = Uuid::random();
    adjust.styles.add({.styleName = "Warm"}, "Warm", style);
    // Adding the style is not enough: the snapshot reports the selected style as the saved one, so
    // its ID has to be set as well.
    adjust.styles.selectedID = style;
    // Written straight to the other Set's file, past the model, so "Warm" can reach the snapshot
    // from storage alone.
    ASSERT_TRUE(storage()
                    .writeCaptureOneAdjustState(adjust, storage().captureOneAdjustSetURL(other))
                    .has_value());
    saveForSet(model, other, {.iso = "800", .shutter = "1/250", .aperture = "4", .lens = ""});

    // The third argument names the Set to describe, while the workspace's own selection stays
    // where it is.
    const auto snapshot =
        model.helperRecords().makeHelperSnapshot(std::nullopt, false, other, std::nullopt);
    EXPECT_EQ(snapshot.selectedSetID, other);
    ASSERT_EQ(snapshot.lightGroups.size(), 3u);
    EXPECT_EQ(snapshot.lightGroups[0].label, "Key");
    // One column was stored, so this list also tells the other Set's table from the selected one,
    // which has all nine columns enabled by default.
    EXPECT_EQ(snapshot.lightSettingsEnabledColumns, std::vector<std::string>{"label"});
    EXPECT_EQ(snapshot.adjustState.savedStyle.name, "Warm");
    EXPECT_TRUE(snapshot.adjustState.savedStyle.isEnabled);
    ASSERT_TRUE(snapshot.savedCameraSettings);
    EXPECT_EQ(snapshot.savedCameraSettings->iso, "800");
    EXPECT_EQ(snapshot.referenceLibrary->setSlot, other);
    // The selected Set's state is untouched by the description.
    EXPECT_EQ(model.adjust().state().captureOneAdjustState.styles.selectedID, std::nullopt);

    // A Set the workspace does not have gives the selected Set.
    for (std::int64_t unknown : {99, -1, 0}) {
        // The slots tried lie on both sides of the Sets in use: 99 above them, 0 and -1 below.
        // Both builders fall back to the selected Set instead of failing, so a device with an
        // outdated slot still gets a usable record.
        EXPECT_EQ(model.helperRecords()
                      .makeHelperSnapshot(std::nullopt, std::nullopt, unknown, std::nullopt)
                      .selectedSetID,
                  selected);
        EXPECT_EQ(model.helperRecords().makeHelperCameraState(std::nullopt, unknown).selectedSetID,
                  selected);
    }
}

TEST_F(HelperRecordBuilderTest, WithoutACameraTheSlotSaysSoAndTheValuesAreEmpty) {
    // Opens the strip without connecting a camera, unlike most tests here.
    auto& model = open();
    const auto camera = model.helperRecords().makeHelperCameraState(std::nullopt, std::nullopt);
    ASSERT_EQ(camera.cameraSlots.size(), 1u);
    // The slot is still listed, so a device always finds slot 1 and can show its state.
    EXPECT_EQ(camera.cameraSlots[0],
              (OrvoHelperCameraSlot{
                  .slot = 1, .title = "CAM A", .cameraName = "No camera", .state = "unassigned"}));
    // The live settings go out as a record of default values, whereas the optional parts checked
    // below are missing altogether.
    EXPECT_EQ(camera.cameraSettings, OrvoHelperCameraSettings{});
    EXPECT_FALSE(camera.savedCameraSettings);
    EXPECT_FALSE(camera.cameraLinkHealth);
    EXPECT_FALSE(camera.sessionName);
    EXPECT_FALSE(camera.watchFolders);
}

TEST_F(HelperRecordBuilderTest, TheReplyFormsCarryTheirKeys) {
    auto& model = openConnected();
    auto& records = model.helperRecords();
    const auto request = helperRecordRequest();
    const std::set<std::string> bare = {"requestID", "success", "message"};
    // Copies the shared keys and adds the ones given, so each check names just what its reply form
    // adds. The sets are compared for equality, so an unexpected key fails as surely as a missing
    // one.
    auto with = [&bare](std::initializer_list<std::string> more) {
        auto keys = bare;
        keys.insert(more.begin(), more.end());
        return keys;
    };

    const auto full = records.makeHelperResponse(request, true, "Synced from the computer");
    EXPECT_EQ(full.requestID, request.requestID);
    // The profile keys belong to the saved-profiles replies and must not turn up in an ordinary
    // one.
    EXPECT_EQ(helperRecordKeys(full), with({"snapshot", "cameraState"}));
    // No media asked for: none of the media keys.
    const auto snapshotKeys = helperRecordKeys(full, "snapshot");
    for (const auto* media :
         {"referenceFiles", "moodboardImages", "callSheetFiles", "shotListFiles"}) {
        EXPECT_FALSE(snapshotKeys.contains(media)) << media;
    }
    // These keys are expected even when there is little to tell: setCameraContexts, for one, is an
    // empty list in this workspace.
    for (const auto* always : {"setCameraContexts", "availableCameraSettings", "selectFilter",
                               "sessionSizeText", "referenceLibrary", "scripterSlots",
                               "folderCompareSyncRevision", "lightSettingsEnabledColumns"}) {
        EXPECT_TRUE(snapshotKeys.contains(always)) << always;
    }

    // The fourth argument decides whether the snapshot and camera state go along. Even a failed
    // reply without them carries the three profile keys.
    const auto withoutState = records.makeSavedProfilesResponse(request, false, "No", false, false);
    EXPECT_EQ(helperRecordKeys(withoutState), with({"savedProfileNames", "profileWorkflowMode",
                                                    "profileNeedsReplacementConfirmation"}));
    EXPECT_EQ(withoutState.profileWorkflowMode, "single");
    // This field is absent from ordinary replies, so comparing it with false asks for a value that
    // is present and false, which a plain truth check could not tell from a missing one.
    EXPECT_EQ(withoutState.profileNeedsReplacementConfirmation, false);
    // With no profiles saved the list is present and empty, not left out.
    EXPECT_EQ(withoutState.savedProfileNames, std::vector<std::string>{});

    const auto withState = records.makeSavedProfilesResponse(request, true, "Saved", true, true);
    EXPECT_EQ(helperRecordKeys(withState),
              with({"snapshot", "cameraState", "savedProfileNames", "profileWorkflowMode",
                    "profileNeedsReplacementConfirmation"}));
    EXPECT_EQ(withState.profileNeedsReplacementConfirmation, true);
}

TEST_F(HelperRecordBuilderTest, TheReplySetIsTheCommandsElseTheRequestsElseTheSelectedSet) {
    auto& model = openConnected();
    const int selected = model.sets().selectedSetSlot();
    const int other = *model.sets().addSet(1);
    model.sets().selectSet(selected);
    drain();
    auto& records = model.helperRecords();

    EXPECT_EQ(records.makeHelperResponse(helperRecordRequest(), true, "").snapshot->selectedSetID,
              selected);
    // The snapshot and the camera state are checked separately, because both records in one reply
    // have to describe the same Set.
    const auto forRequest = records.makeHelperResponse(helperRecordRequest(other), true, "");
    EXPECT_EQ(forRequest.snapshot->selectedSetID, other);
    EXPECT_EQ(forRequest.cameraState->selectedSetID, other);
    // The request names the other Set but the fourth argument names the selected one, and the
    // argument wins. The check above, where the same request gave the other Set, shows that this
    // is not merely the fallback.
    const auto forCommand =
        records.makeHelperResponse(helperRecordRequest(other), true, "", selected);
    EXPECT_EQ(forCommand.snapshot->selectedSetID, selected);
    EXPECT_EQ(forCommand.cameraState->selectedSetID, selected);
    // The saved-presets reply always describes the selected Set.
    EXPECT_EQ(records.makeSavedProfilesResponse(helperRecordRequest(other), true, "", true, false)
                  .snapshot->selectedSetID,
              selected);
}

TEST(HelperReferenceLibraryMatches, NeedsTheSameLibraryListingTheAsset) {
    const auto asset = Uuid::random();
    const auto otherAsset = Uuid::random();
    const OrvoHelperReferenceLibraryState current{
        .scope = "bySet", .setSlot = 2, .assetIDs = {otherAsset, asset}};
    // Works on a copy, so a change made for one case does not leak into the next, and wraps it as
    // the optional that the function takes.
    auto changed = [&current](auto change) {
        auto known = current;
        change(known);
        return std::optional(known);
    };
    // Here setSlot is the Set the request names, apart from the setSlot inside the known library,
    // since the two can disagree.
    struct Case {
        std::string name;
        std::optional<OrvoHelperReferenceLibraryState> known;
        std::int64_t setSlot;
        bool matches;
    };
    // Each row that must not match departs from the first row in a single point, so a failure
    // names the condition that broke. The second row does match although its list is shorter than
    // the current one: the lists need not be equal as long as both hold the asset. This is looser
    // than the snapshot's test for a changed library, where a new order is enough.
    const std::vector<Case> cases = {
        {"the same library", current, 2, true},
        {"a known list that still holds the asset", changed([&](auto& k) { k.assetIDs = {asset}; }),
         2, true},
        {"no known library", std::nullopt, 2, false},
        {"another scope", changed([](auto& k) { k.scope = "general"; }), 2, false},
        {"another Set", changed([](auto& k) { k.setSlot = 3; }), 2, false},
        {"the request names another Set", current, 3, false},
        {"the device never saw the asset", changed([&](auto& k) { k.assetIDs = {otherAsset}; }), 2,
         false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(
            HelperRecordBuilder::referenceLibraryMatches(each.known, current, each.setSlot, asset),
            each.matches)
            << each.name;
    }
    // The reverse of the last row: the device knows the asset but the current library no longer
    // lists it, so the asset has to be in both lists.
    EXPECT_FALSE(HelperRecordBuilder::referenceLibraryMatches(
        current, OrvoHelperReferenceLibraryState{.scope = "bySet", .setSlot = 2}, 2, asset))
        << "the asset is gone from the current library";
}

}  // namespace
}  // namespace lumora::testing
