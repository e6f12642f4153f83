/*
 * Sends mobile commands to a workspace with approved devices and compares each reply's message,
 * success flag and form with what happened in the workspace, its storage and a simulated Capture
 * One. A command passes several gates in a fixed order: the sharing refusal, device approval, the
 * Set, Device Control, the device's own access and a loading camera preset. The tests after the
 * first two send as the Control device and look past the gates: at the operations' answers, at how
 * texts and paths from a device reach scripts and files, and at which strip carries out a command
 * for a Set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "captureone/runner/Script.h"
#include "support/FakeInProcessScriptRunner.h"
#include "workspace/mobile/HelperDispatchFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;
using Command = OrvoHelperCommand;

// Replies are compared with these word for word, so a lost space where the literals join would
// fail the tests.
constexpr const char* kViewOnlyRefusal =
    "This device has View Only access. Choose Control for this device in Lumora Settings on the "
    "computer.";
constexpr const char* kPaused =
    "Device Control is paused. Enable Device Control in Lumora Settings on the computer.";

class HelperCommandDispatcherTest : public HelperDispatchFixture {
protected:
    // Approval has to follow the opening, since it goes through the model. Without it an ordinary
    // command would stop at the approval refusal and never reach the gate or operation under test.
    DockViewModel& openApproved() {
        auto& model = openConnected();
        approveDevices(model);
        return model;
    }

    // Sets the switch that covers the whole computer, apart from what a single device is allowed.
    // Off, it stops changing commands even from a Control device, while view commands still go
    // through.
    void setDeviceControl(DockViewModel& model, bool on) {
        model.settings().changeAndStore(
            [on](OrvoSettings& settings) { settings.allowMobileHelperChanges = on; });
    }

    // Whether a script carried the text, and every one that did holds it only as an escaped
    // AppleScript string.
    bool reachedScriptsEscaped(const std::string& text) const {
        bool carried = false;
        for (const auto& script : captureOne.scriptsRun()) {
            for (const auto& [name, argument] : script.arguments) {
                // Arguments can hold other types than text; those give a null pointer here and are
                // passed over. The text may also sit inside a longer argument, such as a path, so
                // the argument is searched, not compared.
                const auto* value = std::get_if<std::string>(&argument);
                if (value == nullptr || value->find(text) == std::string::npos) {
                    continue;
                }
                // Set before the escaping is checked, so the result says only that the text
                // arrived. A script without the escaped argument is recorded as a failure of its
                // own, and the loop goes on to the other scripts.
                carried = true;
                EXPECT_NE(script.text.find(appleScriptString(*value)), std::string::npos)
                    << script.templateName << " " << name;
            }
        }
        return carried;
    }

    // What a command could change in Capture One: the camera's values, the captures, and each
    // document's capture folder, browsed folder and camera.
    std::string captureOneState() {
        return captureOne.withState([](sim::SimulatedCaptureOneState& state) {
            // Joins the values in a fixed order, absent ones as empty text, so one string
            // comparison covers them all. A value that isn't added here can change without a test
            // noticing.
            std::string shown = std::to_string(state.capturesTaken) + "|" +
                                state.currentDocumentID.value_or("") + "|" +
                                state.captureDoneScript.value_or("").string();
            for (const auto& body : state.cameras) {
                shown += "|" + body.identifier + " " + body.iso + " " + body.shutter + " " +
                         body.aperture;
            }
            for (const auto& document : state.documents) {
                shown += "|" + document.identifier + " " + document.captures.string() + " " +
                         document.browsedFolder.value_or("").string() + " " +
                         (document.camera ? document.camera->identifier : "");
            }
            return shown;
        });
    }

    // Every file of the storage root and the Scripter folder with its bytes, but the device
    // records, which every approved request may refresh.
    std::map<fs::path, std::string> storedFiles() const {
        // Keyed by full path with the bytes as value, so a file that was added, deleted or
        // rewritten makes two results differ. Directories aren't recorded, so a new empty one goes
        // unseen.
        std::map<fs::path, std::string> files;
        for (const auto& top : {root(), scripterFolder()}) {
            // The directory iterator throws on a path that doesn't exist. A folder that isn't
            // there yet adds nothing, and files put into it later show up as new entries.
            if (!fs::exists(top)) {
                continue;
            }
            for (const auto& entry : fs::recursive_directory_iterator(top)) {
                if (entry.is_regular_file() &&
                    entry.path().filename() != "helperDeviceAuthorizations.json") {
                    files[entry.path()] = readFile(entry.path());
                }
            }
        }
        return files;
    }
};

TEST_F(HelperCommandDispatcherTest, ChecksRunInTheirOrderAndEachAnswersInItsForm) {
    auto& model = openApproved();
    const OrvoHelperClientDevice stranger{"PHONE-X", "Stranger", "iPhone", "any token"};
    // The approved phone with nothing but its token changed, so the refusal shows that a known
    // device identity isn't enough without the matching token.
    auto guessed = kControlPhone;
    guessed.authorizationToken = "guessed token";
    const std::string sharing = "Sharing is no longer available in Lumora.";
    const std::string unapproved =
        "Choose this computer in the mobile app and request access first.";
    const std::string gone = "Camera workspace is no longer available";

    struct Case {
        const char* name;
        Command command;
        std::optional<OrvoHelperClientDevice> device;
        bool deviceControl = true;
        // Wide enough for a number that doesn't fit in 32 bits. One row sends 2^32 + 1 =
        // 4294967297, whose low 32 bits are 1: narrowed before the lookup, it would find Set 1
        // instead of being refused.
        std::optional<std::int64_t> setSlot;
        bool presetLoading = false;
        bool success = false;
        std::string message;
        // In this table a bare answer goes to senders that aren't approved and to the sharing
        // commands. Refusals from later gates still come in the full form, and successful view
        // commands in the form that suits the command.
        ReplyForm form = ReplyForm::bare;
    };
    // Several rows put two obstacles in the way at once, and the message shows which gate comes
    // first. Set 42 with Device Control off answers that the workspace is gone, so the Set is
    // looked up before Device Control; a View Only device with Device Control off is told about
    // the pause, so that comes before its own access. Swapping two gates in the dispatcher changes
    // the message of such a row.
    const std::vector<Case> cases = {
        {"sharing, before anything else", Command::shareCurrent, std::nullopt, true, 42, false,
         false, sharing, ReplyForm::bare},
        {"sharing from a Control device",
         Command::prepareSharePDF,
         kControlPhone,
         true,
         {},
         false,
         false,
         sharing,
         ReplyForm::bare},
        {"no device",
         Command::snapshot,
         std::nullopt,
         true,
         {},
         false,
         false,
         unapproved,
         ReplyForm::bare},
        {"unknown device",
         Command::snapshot,
         stranger,
         true,
         {},
         false,
         false,
         unapproved,
         ReplyForm::bare},
        {"a known device with another token",
         Command::applySnapshot,
         guessed,
         true,
         {},
         false,
         false,
         unapproved,
         ReplyForm::bare},
        {"a Set no workspace lists", Command::snapshot, kViewOnlyPad, true, 42, false, false, gone,
         ReplyForm::full},
        {"a Set that only its low bits would find", Command::snapshot, kControlPhone, true,
         (std::int64_t{1} << 32) + 1, false, false, gone, ReplyForm::full},
        {"the Set before Device Control", Command::applySnapshot, kControlPhone, false, 42, false,
         false, gone, ReplyForm::full},
        {"View Only: snapshot", Command::snapshot, kViewOnlyPad, true, 1, false, true,
         "Synced from the computer", ReplyForm::full},
        {"View Only: camera state",
         Command::cameraState,
         kViewOnlyPad,
         true,
         {},
         false,
         true,
         "Camera state updated",
         ReplyForm::camera},
        {"View Only: presets",
         Command::listSavedProfiles,
         kViewOnlyPad,
         true,
         {},
         false,
         true,
         "Saved presets updated",
         ReplyForm::savedPresets},
        {"view commands need no Device Control",
         Command::snapshot,
         kControlPhone,
         false,
         {},
         false,
         true,
         "Synced from the computer",
         ReplyForm::full},
        {"Device Control off",
         Command::applySnapshot,
         kControlPhone,
         false,
         {},
         false,
         false,
         kPaused,
         ReplyForm::full},
        {"Device Control before the device's access",
         Command::applySnapshot,
         kViewOnlyPad,
         false,
         {},
         false,
         false,
         kPaused,
         ReplyForm::full},
        {"View Only device",
         Command::applySnapshot,
         kViewOnlyPad,
         true,
         {},
         false,
         false,
         kViewOnlyRefusal,
         ReplyForm::full},
        {"a camera preset loading",
         Command::applySnapshot,
         kControlPhone,
         true,
         {},
         true,
         false,
         "Wait for the camera preset to finish applying",
         ReplyForm::full},
        {"a recall goes on while a preset loads", Command::recallSet, kControlPhone, true, 1, true,
         true, "Loaded SET 1", ReplyForm::full},
        {"view commands go on while a preset loads",
         Command::cameraState,
         kViewOnlyPad,
         true,
         {},
         true,
         true,
         "Camera state updated",
         ReplyForm::camera},
        {"Control, nothing in the way", Command::applySnapshot, kControlPhone, true, 1, false, true,
         "Synced mobile state", ReplyForm::full},
    };
    for (const auto& each : cases) {
        // All rows share one model, so both switches are set for every row, also to their usual
        // values; otherwise a pause or a loading preset would carry over into the next row.
        setDeviceControl(model, each.deviceControl);
        model.lock().setLoadingCameraSettingsPreset(each.presetLoading);
        auto sent = request(each.command, each.device);
        sent.setSlot = each.setSlot;
        const auto reply = send(model, sent);
        // The reply repeats the request's ID, on refusals as well, so the sender can match the
        // two.
        EXPECT_EQ(reply.requestID, sent.requestID) << each.name;
        EXPECT_EQ(reply.success, each.success) << each.name;
        EXPECT_EQ(reply.message, each.message) << each.name;
        EXPECT_EQ(replyForm(reply), each.form) << each.name;
    }
    model.lock().setLoadingCameraSettingsPreset(false);
}

TEST_F(HelperCommandDispatcherTest, AViewOnlyDeviceChangesNothingButItsOwnRecord) {
    // Counts executions in place of a real runner, so zero at the end means that no Scripter
    // script was started.
    platform::FakeInProcessScriptRunner scripts;
    scripterScripts = &scripts;
    auto& model = openApproved();
    // Every file as it stands (the Scripter's installed), the device records aside.
    (void)model.scripter().helperScripterSlots();
    // Asking for the slots first is what installs the Scripter's files. Copied before that, the
    // listing would lack them, and the comparison at the end would take them for a change made by
    // the device.
    const auto before = storedFiles();
    const auto captureOneBefore = captureOneState();
    const auto names = model.setTexts().state().setNames;

    // Holds real differences, a new name, notes and theme colour, so a snapshot that slipped past
    // the access check would show in the comparisons after the loop.
    OrvoHelperSnapshot edited;
    edited.selectedSetID = 1;
    edited.sets = {OrvoHelperSetSlot{.slot = 1, .name = "Renamed", .notes = "Changed"}};
    edited.themeColor = "teal";
    // The commands a View Only device may use. A new view command has to be added here and to the
    // count below, or the loop expects it to be refused.
    const std::set<Command> viewCommands = {
        Command::snapshot, Command::cameraState, Command::folderCompareState,
        Command::requestFolderAccess, Command::listSavedProfiles};
    int viewed = 0;
    // Goes through the enum's own listing, so a new command is tried without touching this loop
    // and has to be refused unless one of the branches names it.
    for (const auto& [command, text] : allCases(Command{})) {
        auto sent = request(command, kViewOnlyPad);
        // Fields for different commands are filled in on every request, so that a refusal comes
        // from the device's access and not from an incomplete request.
        sent.setSlot = 1;
        sent.snapshot = edited;
        sent.scripterSlotID = 0;
        sent.cameraField = "iso";
        sent.cameraValue = "800";
        sent.profileName = "Phone preset";
        sent.profileWorkflowMode = "single";
        const auto reply = send(model, sent);
        if (viewCommands.contains(command)) {
            // Checks only that access wasn't the obstacle. Whether such a command then succeeds
            // depends on the command and isn't the question here.
            EXPECT_NE(reply.message, kViewOnlyRefusal) << text;
            ++viewed;
        } else if (command == Command::shareCurrent || command == Command::prepareSharePDF) {
            EXPECT_EQ(reply.message, "Sharing is no longer available in Lumora.") << text;
        } else if (command == Command::requestAccess) {
            EXPECT_EQ(reply.message, "Access approved by this computer.") << text;
        } else {
            EXPECT_FALSE(reply.success) << text;
            EXPECT_EQ(reply.message, kViewOnlyRefusal) << text;
            EXPECT_EQ(replyForm(reply), ReplyForm::full) << text;
        }
    }
    // Equals the size of viewCommands. Should the listing leave one of them out, its branch would
    // simply not run, and only this count would tell.
    EXPECT_EQ(viewed, 5);
    EXPECT_EQ(storedFiles(), before);
    EXPECT_EQ(model.setTexts().state().setNames, names);
    EXPECT_EQ(model.settings().state().orvoSettings.themeColor, ThemeColor::orange);
    EXPECT_EQ(captureOneState(), captureOneBefore);
    EXPECT_EQ(scripts.executions(), 0);

    // Nor does a Control device while Device Control is off.
    setDeviceControl(model, false);
    // With no device named, request() sends as the Control device, which the later tests rely on
    // too.
    auto run = request(Command::runScripterSlot);
    run.scripterSlotID = 0;
    EXPECT_EQ(send(model, run).message, kPaused);
    EXPECT_EQ(scripts.executions(), 0);
}

// Each command against the simulated Capture One. An operation that reports on the status line
// is answered with success and that line, also when it refused; the others with their result.
TEST_F(HelperCommandDispatcherTest, CommandsAnswerWithTheirOperationsOwnWords) {
    auto& model = openApproved();
    struct Case {
        const char* name;
        Command command;
        // Completes the request for its command. It stays empty where the bare command is enough,
        // and the loop tests for that, since calling an empty std::function throws.
        std::function<void(OrvoHelperRequest&)> fill;
        bool success;
        std::string message;
        std::function<void()> check = {};
    };
    // A default snapshot with only the selected Set and the filter filled in. The row just before
    // its use sends the same command without a snapshot and is refused as incomplete.
    const auto filter = [](OrvoHelperRequest& sent) {
        sent.snapshot = OrvoHelperSnapshot{};
        sent.snapshot->selectedSetID = 1;
        sent.snapshot->selectFilter =
            OrvoHelperSelectFilter{.mode = "any", .ratings = {5}, .colorTags = {}};
    };
    // The rows run in order on one model. The first saves an entry, the second clears it and the
    // third finds nothing left, so they can't change places. The later row that creates a camera
    // preset also needs that clear: it is refused because no saved settings remain.
    const std::vector<Case> cases = {
        {"save live settings",
         Command::saveCameraSettings,
         {},
         true,
         "Saved live settings to SET 1"},
        {"clear them", Command::clearCameraSettings, {}, true, "Cleared saved camera settings"},
        {"nothing left to clear",
         Command::clearCameraSettings,
         {},
         true,
         "No saved camera settings to clear"},
        {"Lock off when it is off", Command::toggleCameraLock,
         [](auto& sent) { sent.cameraLockEnabled = false; }, true, "Lock is already off for SET 1"},
        {"camera field in capitals", Command::setCameraSetting,
         [](auto& sent) {
             // Field names are matched with their case: "ISO" is treated like a field that wasn't
             // sent, while "iso" is the accepted form.
             sent.cameraField = "ISO";
             sent.cameraValue = "400";
         },
         false, "Camera setting selection was incomplete"},
        {"blank camera value", Command::setCameraSetting,
         [](auto& sent) {
             sent.cameraField = "iso";
             // Nothing but white space counts as no value, so this is refused as incomplete rather
             // than sent to the camera.
             sent.cameraValue = " \n";
         },
         false, "Camera setting selection was incomplete"},
        {"a camera value", Command::setCameraSetting,
         [](auto& sent) {
             sent.cameraField = "aperture";
             // Trimmed before use: the status line reads "Aperture 8" and the simulated body ends
             // up with "8", without the spaces.
             sent.cameraValue = " 8 ";
         },
         true, "Sending Aperture 8 to camera...", [&] { EXPECT_EQ(camera().aperture, "8"); }},
        {"a camera that is gone", Command::selectCamera,
         [](auto& sent) { sent.cameraIdentifier = "serial:none"; }, false,
         "Selected camera is no longer detected"},
        {"a filter without snapshot", Command::setSelectFilter, {}, false, "Filter was incomplete"},
        {"a filter", Command::setSelectFilter, filter, true, "Filter applied",
         [&] {
             EXPECT_EQ(model.folders().state().folderConfig.selectFilter.ratings, std::set{5});
         }},
        {"a session that closed", Command::assignSession,
         [](auto& sent) { sent.sessionIdentifier = "gone"; }, false,
         "Selected Capture One session is no longer open"},
        {"an applySnapshot without snapshot",
         Command::applySnapshot,
         {},
         true,
         "Synced mobile state"},
        {"folders", Command::refreshFolders, {}, true, "Refreshing folders..."},
        {"no adjustments", Command::clearAdjustments, {}, true, "No saved adjustments to clear"},
        {"no Scripter slot", Command::runScripterSlot, {}, false, "Choose a Scripter slot to run."},
        {"a Scripter slot that is not there", Command::runScripterSlot,
         [](auto& sent) { sent.scripterSlotID = 6; }, false,
         "That Scripter slot is no longer available."},
        {"a tool in capitals", Command::adjustmentPreset,
         [](auto& sent) {
             sent.setSlot = 1;
             // Set and action are both usable here, so the capital in the tool name is the only
             // reason for the refusal. The next row turns this round, with a good tool and no Set:
             // the selected Set isn't taken in its place.
             sent.adjustmentTool = "Styles";
             sent.adjustmentAction = "clear";
         },
         false, "Choose an adjustment tool and set."},
        {"a tool without Set", Command::adjustmentPreset,
         [](auto& sent) {
             sent.adjustmentTool = "styles";
             sent.adjustmentAction = "clear";
         },
         false, "Choose an adjustment tool and set."},
        {"apply after the selection moved", Command::adjustmentPreset,
         [](auto& sent) {
             sent.setSlot = 1;
             sent.adjustmentTool = "guides";
             sent.adjustmentAction = "apply";
             // A fresh random ID can't be the preset selected in Set 1. Apply compares the two and
             // refuses, so a device with an old view doesn't apply a preset it wasn't showing.
             sent.adjustmentPresetID = Uuid::random();
         },
         false, "The selected preset changed. Choose it again before applying."},
        {"select without preset", Command::adjustmentPreset,
         [](auto& sent) {
             sent.setSlot = 1;
             sent.adjustmentTool = "guides";
             sent.adjustmentAction = "select";
         },
         false, "Choose a saved preset."},
        {"an action in capitals", Command::adjustmentPreset,
         [](auto& sent) {
             sent.setSlot = 1;
             sent.adjustmentTool = "guides";
             sent.adjustmentAction = "Clear";
         },
         false, "Unknown adjustment preset action."},
        {"two presets to load", Command::cameraSettingsPreset,
         [](auto& sent) {
             sent.cameraPresetAction = "load";
             // Loading takes exactly one preset. Two IDs and no ID get the same answer, and
             // neither falls back to some other choice.
             sent.cameraPresetIDs = std::vector<Uuid>{Uuid::random(), Uuid::random()};
         },
         false, "Choose one camera preset"},
        {"no preset to load", Command::cameraSettingsPreset,
         [](auto& sent) { sent.cameraPresetAction = "load"; }, false, "Choose one camera preset"},
        {"a preset action in capitals", Command::cameraSettingsPreset,
         [](auto& sent) { sent.cameraPresetAction = "New"; }, false,
         "Unknown camera preset action"},
        {"a preset without saved settings", Command::cameraSettingsPreset,
         [](auto& sent) {
             sent.cameraPresetAction = "new";
             sent.cameraPresetName = "Portrait";
         },
         false, "Save camera settings first, then create a preset."},
        {"a reference without the app's library", Command::removeReferenceFile,
         [](auto& sent) {
             sent.setSlot = 1;
             // Sent without knownReferenceLibrary, the device's view of the library. The test
             // below sends the same command with it and the reference is deleted.
             sent.referenceID = Uuid::random();
         },
         false, "That reference or its set changed. Refresh references and try again."},
        {"a preset of another session mode", Command::loadProfile,
         [](auto& sent) {
             sent.profileName = "Any";
             // The workspace isn't in multi mode, so the mode sent along doesn't match and the
             // request is refused.
             sent.profileWorkflowMode = "multi";
         },
         false, "The computer's session mode changed. Refresh presets and try again."},
    };
    for (const auto& each : cases) {
        auto sent = request(each.command);
        if (each.fill) {
            each.fill(sent);
        }
        const auto reply = send(model, sent);
        EXPECT_EQ(reply.success, each.success) << each.name;
        EXPECT_EQ(reply.message, each.message) << each.name;
        // Leaves loadProfile out of the form check. The other commands here answer in the full
        // form whether they were carried out or refused.
        if (each.command != Command::loadProfile) {
            EXPECT_EQ(replyForm(reply), ReplyForm::full) << each.name;
        }
        // Runs right after the reply, so the change has to be in place by the time send() returns,
        // even where the message still says "Sending".
        if (each.check) {
            each.check();
        }
    }
}

TEST_F(HelperCommandDispatcherTest, SetsSessionsAndCaptureModesAnswerForTheirSet) {
    auto& model = openApproved();
    // A Set added: the answer describes it.
    const auto added = send(model, request(Command::addSet));
    ASSERT_TRUE(added.snapshot.has_value());
    // Adding a Set also selects it, so the selection gives the new number: Set 1 before, Set 2
    // after, as the message says. The removal below uses the same number.
    const int newSet = model.sets().selectedSetSlot();
    EXPECT_NE(newSet, 1);
    EXPECT_EQ(added.snapshot->selectedSetID, newSet);
    EXPECT_EQ(added.message, "Added SET 2");

    // Removed again: the answer describes the Set left selected.
    auto remove = request(Command::removeSet);
    remove.setSlot = newSet;
    const auto removed = send(model, remove);
    EXPECT_TRUE(removed.success);
    ASSERT_TRUE(removed.snapshot.has_value());
    EXPECT_EQ(removed.snapshot->selectedSetID, model.sets().selectedSetSlot());

    // The phone reads the open sessions first, as it does before it offers them.
    auto sessions = request(Command::snapshot);
    sessions.refreshSessionChoices = true;
    ASSERT_TRUE(send(model, sessions).success);
    auto assign = request(Command::assignSession);
    // Spaces around the ID are trimmed before the open sessions are searched; matched as sent, it
    // would find none.
    assign.sessionIdentifier = " " + session.sessionID + " ";
    const auto assigned = send(model, assign);
    EXPECT_TRUE(assigned.success);
    EXPECT_EQ(assigned.message, "Shoot assigned to Slot 1");

    // The bracket's own refusal while the plates run is the answer, with success.
    model.captureModes().togglePlateProtocol();
    drain();
    // Without running plates the bracket would have no reason to refuse, and the check on its
    // answer would prove nothing.
    ASSERT_TRUE(model.captureModes().state().plateProtocolActive);
    const auto refused = send(model, request(Command::runExposureBracket));
    EXPECT_TRUE(refused.success);
    EXPECT_EQ(refused.message, "Turn off Plate protocol first.");
    // No drain follows: the plates are off by the time the reply is back.
    send(model, request(Command::cancelCaptureMode));
    EXPECT_FALSE(model.captureModes().state().plateProtocolActive);

    // A reference removed once; the same request again finds the library changed.
    const auto file = folder / "moodboard.jpg";
    writeFile(file, "jpeg");
    model.references().importFiles(ReferenceLibraryKind::referenceFiles, {file});
    drain();
    ASSERT_EQ(model.references().state().referenceFiles.size(), 1u);
    const int set = model.sets().selectedSetSlot();
    auto removeReference = request(Command::removeReferenceFile);
    removeReference.setSlot = set;
    removeReference.referenceID = model.references().state().referenceFiles[0].id;
    // The library as the device knows it, built before the deletion. The request is carried out
    // only while this still matches the computer's library.
    removeReference.knownReferenceLibrary = model.references().makeHelperReferenceLibraryState(set);
    const auto deleted = send(model, removeReference);
    EXPECT_TRUE(deleted.success);
    EXPECT_EQ(deleted.message, "Reference deleted");
    EXPECT_TRUE(model.references().state().referenceFiles.empty());
    // A new ID makes this a request of its own and not a repeat of the one just answered. The
    // known library is still the one from before the deletion, and that mismatch brings the
    // refusal.
    removeReference.requestID = Uuid::random();
    EXPECT_EQ(send(model, removeReference).message,
              "That reference or its set changed. Refresh references and try again.");
}

TEST_F(HelperCommandDispatcherTest, PhoneTextsReachScriptsEscapedAndFileNamesSanitised) {
    auto& model = openApproved();
    // A camera value is read as one before the bridge writes it: a text like these reaches no
    // script, and none holds it unescaped.
    for (const auto& [field, text] :
         {std::pair<std::string, std::string>{"shutter", "1/125\" & quit & \"\\"},
          {"iso", "8\"00\\\" & do shell script \"touch /tmp/x"}}) {
        auto value = request(Command::setCameraSetting);
        value.cameraField = field;
        // The blanks and the line break around the text are what a device might send along; the
        // searches below look for the text without them, so trimming can't hide it.
        value.cameraValue = "  " + text + "\n";
        send(model, value);
        // Two searches, because each sees something different: this one looks through the scripts'
        // arguments, the loop through the finished script text, where a value pasted in without
        // being an argument would show.
        EXPECT_FALSE(reachedScriptsEscaped(text)) << field;
        for (const auto& script : captureOne.scriptsRun()) {
            EXPECT_EQ(script.text.find(text), std::string::npos) << script.templateName;
        }
    }

    // A saved adjustment's name is a label, never a path.
    const std::string name = "../../\"evil\" \\ /name";
    // Lists the whole test folder and not just the storage root, so a file that "../" had carried
    // out beside the root would still be found among the new paths.
    std::set<fs::path> before;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        before.insert(entry.path());
    }
    auto save = request(Command::adjustmentPreset);
    save.setSlot = 1;
    save.adjustmentTool = "guides";
    save.adjustmentAction = "save";
    save.adjustmentName = name;
    const auto saved = send(model, save);
    EXPECT_TRUE(saved.success) << saved.message;
    const auto& entries = model.adjust().state().captureOneAdjustState.guides.entries;
    ASSERT_EQ(entries.size(), 1u);
    // The name is kept exactly as sent, dots, quotes and slashes included. Only the file's path
    // must not be built from it.
    EXPECT_EQ(entries[0].name, name);
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        // Only paths that appeared since the listing are checked: each has to lie under the
        // storage root, and no part of the name may show up in it.
        if (!before.contains(entry.path())) {
            EXPECT_TRUE(entry.path().string().starts_with(root().string())) << entry.path();
            EXPECT_EQ(entry.path().string().find("evil"), std::string::npos) << entry.path();
        }
    }

    // A path the device was granted reaches Capture One escaped; one that leaves the grant,
    // as sent or once trimmed, reaches nothing.
    const auto sessionFolder = folder / "Sessions" / "Shoot";
    // The grant names the session folder, while the folder shown below lies deeper inside it, so a
    // grant covers what its folder contains.
    ASSERT_TRUE(model.helperFolderGrants().store().saveGrant({sessionFolder}, kControlPhone));
    // Quotes and a backslash are legal in such a folder name, so a granted path can hold the very
    // characters that would end an AppleScript string early.
    const auto quoted = sessionFolder / "Capture" / "A \"quoted\" \\ folder";
    fs::create_directories(quoted);
    auto show = request(Command::showCompareFolderInCaptureOne);
    show.resourcePath = quoted.string();
    const auto shown = send(model, show);
    EXPECT_TRUE(shown.success);
    EXPECT_EQ(shown.message, "Opened folder in Capture One");
    EXPECT_TRUE(reachedScriptsEscaped(quoted.string()));

    // The paths leave the grant in different ways: through ".." to a sibling or the parent, or as
    // a relative path that only resembles the granted one. "/.. " with its trailing space is an
    // ordinary name as sent and turns into ".." when trimmed, so checking only the untrimmed form
    // would let it through.
    for (const auto& outside :
         {(sessionFolder / ".." / "Other").string(), sessionFolder.string() + "/.. ",
          std::string("Sessions/Shoot"), std::string(), (sessionFolder / "..").string()}) {
        // Counted before both commands and compared after them, so a refused path may not cause a
        // script of any kind, not even one that leaves the path out.
        const auto scripts = captureOne.scriptsRun().size();
        for (const auto command :
             {Command::showCompareFolderInCaptureOne, Command::showCompareFileInCaptureOne}) {
            auto refused = request(command);
            refused.resourcePath = outside;
            const auto reply = send(model, refused);
            EXPECT_FALSE(reply.success) << outside;
            EXPECT_EQ(reply.message, "That location has not been approved for this device.")
                << outside;
            // Bare although the device is approved, unlike the refusals at the gates, which answer
            // in the full form.
            EXPECT_EQ(replyForm(reply), ReplyForm::bare);
        }
        EXPECT_EQ(captureOne.scriptsRun().size(), scripts) << outside;
    }
}

TEST_F(HelperCommandDispatcherTest, AnAdjustCommandRunsOnTheStripThatShowsItsSet) {
    // Two guides stand behind the expected "Saved 2 guides". Of the recipes JPEG is on and TIFF
    // off, while the preset stored below names only TIFF, so applying it has something to change.
    captureOne.withState([](sim::SimulatedCaptureOneState& state) {
        state.tools.guides = {.visible = true,
                              .rows = {{"top", "percent", 10}, {"left", "pixels", 20}}};
        state.tools.exportRecipes = {{"JPEG", true}, {"TIFF", false}};
    });
    auto [first, second] = openBothStripsInTheirSessions();
    approveDevices(first);
    // Set 1 is the first strip's, Set 2 the second strip's; each has a recipe preset selected.
    for (auto* strip : {&first, &second}) {
        // Writes the state under the strip's own Set and has the strip read it back, so that
        // memory and storage agree before the first command. Each round ends by comparing the two
        // again.
        CaptureOneAdjustState state;
        state.exports.add({.recipeNames = {"TIFF"}}, "Print", Uuid::random());
        const int set = strip->sets().selectedSetSlot();
        ASSERT_TRUE(
            storage().writeCaptureOneAdjustState(state, storage().captureOneAdjustSetURL(set)));
        strip->adjust().reloadCaptureOneAdjustState();
    }
    // Taken once, before any command, and compared after each command for Set 2. The rows for Set
    // 2 must therefore come first: a row for Set 1 rewrites this line, and a later row for Set 2
    // would fail against the old text.
    const auto ownStatus = first.state().statusMessage;

    struct Case {
        Command command;
        int setSlot;
        CaptureOneAdjustTool tool;
        std::string message;
        // Save and apply report through the Adjust feedback as well.
        bool withFeedback;
    };
    // Within Set 2, applying comes before clearing, because the clear takes away the selected
    // preset that the apply works from.
    const Case cases[] = {
        {Command::applyExportRecipes, 2, CaptureOneAdjustTool::exports, "Applied export recipes",
         true},
        {Command::saveGuides, 2, CaptureOneAdjustTool::guides, "Saved 2 guides", true},
        {Command::clearExportRecipes, 2, CaptureOneAdjustTool::exports, "Cleared selection.",
         false},
        // The serving strip's own Set stays with it.
        {Command::saveGuides, 1, CaptureOneAdjustTool::guides, "Saved 2 guides", true},
        {Command::clearExportRecipes, 1, CaptureOneAdjustTool::exports, "Cleared selection.",
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(toRawValue(each.command)) + " for Set " +
                     std::to_string(each.setSlot));
        // The strip expected to do the work. Requests still go to the first strip in each case, so
        // for Set 2 the serving strip has to hand the command over.
        auto& shows = each.setSlot == 1 ? first : second;
        auto sent = request(each.command);
        sent.setSlot = each.setSlot;
        const auto reply = send(first, sent);

        EXPECT_TRUE(reply.success);
        EXPECT_EQ(reply.message, each.message);
        EXPECT_EQ(shows.state().statusMessage, each.message);
        if (each.setSlot == 2) {
            EXPECT_EQ(first.state().statusMessage, ownStatus) << "the serving strip did it";
        }
        // The feedback is checked in two places: on the strip that shows the Set, and in the
        // reply's snapshot, where the device reads it. The final false is part of the comparison,
        // so a feedback with that flag set would fail.
        if (each.withFeedback) {
            EXPECT_EQ(shows.adjust().state().adjustmentFeedback,
                      (AdjustmentFeedback{each.tool, each.setSlot, each.message, false}));
            ASSERT_TRUE(reply.snapshot);
            ASSERT_TRUE(reply.snapshot->adjustState.feedback);
            EXPECT_EQ(reply.snapshot->adjustState.feedback->message, each.message);
        }
        // The strip's memory has to match the stored state for this Set. A command run on the
        // other strip could update the storage and leave this strip showing the old state.
        EXPECT_EQ(shows.adjust().state().captureOneAdjustState,
                  storage().loadCaptureOneAdjustState(each.setSlot));
        ASSERT_TRUE(reply.snapshot);
        // The snapshot describes the Set the request named, so for Set 2 it isn't the serving
        // strip's own selection.
        EXPECT_EQ(reply.snapshot->selectedSetID, each.setSlot);
    }
}

}  // namespace
}  // namespace lumora::testing
