/*
 * Runs the scripter's slots against a simulated Capture One and checks the effects in three
 * places: the simulator's state, the files on disk and the error shown to the user. A test opens a
 * model, starts a slot, lets the run loop go idle and then looks at the result. The default
 * scripts and the auto export helper are files in the scripter folder, written when the store is
 * made, so tests that alter them make the store first. Auto export is followed from switching on,
 * through a capture, to switching off.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "captureone/documents/CaptureDoneHook.h"
#include "platform/AtomicFile.h"
#include "platform/PercentEncoding.h"
#include "sim/capture/SimulatedCaptureState.h"
#include "support/FakeInProcessScriptRunner.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class ScripterControllerTest : public WorkspaceFixture {
protected:
    std::string sessionID(const std::string& name) { return openSession(name).sessionID; }

    // Passes the simulated document by reference and returns the result by value. The document is
    // dereferenced unchecked, so `id` must belong to an open session.
    template <typename Read>
    auto inDocument(const std::string& id, Read read) {
        return captureOne.withState(
            [&](sim::SimulatedCaptureOneState& state) { return read(*state.document(id)); });
    }

    fs::path userScript(const std::string& name, const std::string& bytes = "on run\nend run\n") {
        const auto file = folder / "user" / name;
        fs::create_directories(file.parent_path());
        writeFile(file, bytes);
        return file;
    }

    // Runs the slot and waits for its end; the error it left, if any.
    std::optional<ScripterPresentedError> run(DockViewModel& model, int index) {
        model.scripter().runSlot(index);
        runLoop.runUntilIdle();
        // The slot must give up its running mark whether the script succeeded or failed.
        EXPECT_EQ(model.scripter().runningSlotID(), std::nullopt);
        return model.scripter().presentedError();
    }
};

TEST_F(ScripterControllerTest, ADropIsImportedOnTheNextTurnIntoTheSlotItLandedOn) {
    auto& model = open();
    auto& scripter = model.scripter();
    const auto file = userScript("Dropped Script.scpt");
    // The slot may hold a default script from the first start; it keeps it until the next turn.
    const auto before = scripter.slotList()[3].displayName();
    // The file name has a space, so the URL carries it encoded; the slot later shows it decoded
    // and without the extension.
    scripter.dropOnSlot(3, DroppedItem{DroppedItem::Kind::url,
                                       "file://" + platform::percentEncoded(file.string(), "/")});
    EXPECT_EQ(scripter.slotList()[3].displayName(), before);
    runLoop.runUntilIdle();
    EXPECT_EQ(scripter.slotList()[3].displayName(), "Dropped Script");

    struct Case {
        ScripterDropLoad loaded;
        std::string message;
    };
    // A load that failed passes its own text on to the user, while an empty load and an item of an
    // unusable kind share the general message.
    const std::vector<Case> failures = {
        {std::unexpected(std::string("The file couldn't be read.")), "The file couldn't be read."},
        {std::optional<DroppedItem>{}, "Lumora couldn't read the dropped file."},
        {DroppedItem{DroppedItem::Kind::other, "x"}, "Lumora couldn't read the dropped file."},
    };
    for (const auto& [loaded, message] : failures) {
        // Errors are not dismissed between the cases, so the second case passes only if its
        // message replaces the first one's.
        scripter.dropOnSlot(5, loaded);
        runLoop.runUntilIdle();
        ASSERT_TRUE(scripter.presentedError());
        EXPECT_EQ(scripter.presentedError()->title, "Script Wasn't Assigned");
        EXPECT_EQ(scripter.presentedError()->message, message);
    }
    // None of the failed drops may leave a script behind in the slot.
    EXPECT_FALSE(scripter.slotList()[5].scriptURL);
}

TEST_F(ScripterControllerTest, BothStripsShareOneStoreAndRedrawOnItsChanges) {
    auto& first = open();
    auto& second = open(DockViewModelRole::secondaryWindow);
    EXPECT_EQ(&first.scripter().store(), &second.scripter().store());
    // Counted once both strips are open, so the rise can only come from the clear. The run loop
    // gets no turn in between, which means the second strip hears of the change at once.
    const auto redraws = second.changes().changeCount();
    first.scripter().clearSlot(0);
    EXPECT_GT(second.changes().changeCount(), redraws);
    EXPECT_FALSE(second.scripter().slotList()[0].scriptURL);

    first.scripter().savePreset("");
    // The error raised through the first strip is read and dismissed through the second, then must
    // be gone from the first as well.
    ASSERT_TRUE(second.scripter().presentedError());
    second.scripter().dismissError(second.scripter().presentedError()->id);
    EXPECT_FALSE(first.scripter().presentedError());
}

TEST_F(ScripterControllerTest, EachDefaultScriptActsOnTheSimulatedCaptureOne) {
    const auto id = sessionID("Shoot");
    auto& model = open();
    const auto session = folder / "Sessions" / "Shoot";
    // Taken from the test clock rather than the real time, and in local time, to match the folder
    // name the script is expected to make.
    const auto today = [&] {
        const auto now = std::chrono::system_clock::to_time_t(clock.now());
        std::tm local{};
        localtime_r(&now, &local);
        char date[16] = {};
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        return std::string(date);
    }();
    // A and C carry the style "Warm", B carries none, and A is the primary variant. Filtering by
    // the primary's adjustment must therefore select images 0 and 2 and leave 1 out.
    captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        auto& captures = state.document(id)->captureState;
        for (const auto* name : {"A.CR3", "B.CR3", "C.CR3"}) {
            sim::addSimulatedImage(captures, "img", session / "Capture", name);
        }
        const auto variant = [&](int image) {
            return captures.images[image].variants[0].identifier;
        };
        state.styles.appliedStyles[variant(0)] = {"Warm"};
        state.styles.appliedStyles[variant(2)] = {"Warm"};
        captures.primaryVariantID = variant(0);
    });

    struct Case {
        int slot;
        std::string name;
        std::function<void()> check;
    };
    // The order matters, since the cases act on one session in turn: slot 0 makes the dated folder
    // the capture folder, and slot 1 is then expected to add "001" inside it.
    const std::vector<Case> cases = {
        {0, "New Capture Folder",
         [&] {
             EXPECT_EQ(inDocument(id, [](auto& d) { return d.captures; }),
                       session / "Capture" / today);
             EXPECT_TRUE(fs::is_directory(session / "Capture" / today));
         }},
        {1, "New Capture Subfolder",
         [&] {
             EXPECT_EQ(inDocument(id, [](auto& d) { return d.captures; }),
                       session / "Capture" / today / "001");
         }},
        {2, "Filter by Adjustment",
         [&] {
             const auto selected = inDocument(id, [](auto& d) {
                 std::vector<bool> flags;
                 for (const auto& image : d.captureState.images) {
                     flags.push_back(image.variants[0].selected);
                 }
                 return flags;
             });
             EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
         }},
        {3, "Auto Export Latest Capture",
         [&] {
             // Switching on leaves two traces: the `enabled` marker on disk and the helper
             // registered as Capture One's capture-done script.
             EXPECT_TRUE(fs::exists(scripterFolder() / "Auto Export Latest Capture" / "enabled"));
             EXPECT_EQ(captureOne.withState([](auto& state) { return state.captureDoneScript; }),
                       scripterFolder() / "Support" / "Auto Export Latest Capture Helper.scpt");
         }},
        {4, "Rename Before Counter",
         [&] {
             EXPECT_EQ(inDocument(id, [](auto& d) { return d.captureState.naming.name; }), "001");
         }},
    };
    for (const auto& [slot, name, check] : cases) {
        SCOPED_TRACE(name);
        // Checked before the run, so a default script in the wrong slot fails here by name and not
        // later through a puzzling effect.
        EXPECT_EQ(model.scripter().slotList()[slot].displayName(), name);
        const auto error = run(model, slot);
        EXPECT_FALSE(error) << (error ? error->message : "");
        check();
    }
}

TEST_F(ScripterControllerTest, OnlyLumorasOwnScriptsRunHere) {
    auto& model = open();
    auto& scripter = model.scripter();
    scripter.store().importScript(userScript("Mine.applescript"), 5);
    // An edited default is a user's script as far as this system goes.
    const auto edited = *scripter.slotList()[4].scriptURL;
    // Path and name stay the same and the added line is only a script comment, so it is the
    // changed content that gets the script refused.
    writeFile(edited, platform::readWholeFile(edited).value() + "\n-- my change\n");
    for (const int slot : {5, 4}) {
        const auto error = run(model, slot);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->title, "Script Couldn't Run");
        EXPECT_EQ(error->message, sim::SimulatedInProcessScriptRunner::unavailableMessage);
        // Dismissed so that the error read for slot 4 cannot be the one left by slot 5.
        scripter.dismissError(error->id);
    }
}

TEST_F(ScripterControllerTest, AutoExportRegistersTheInstalledHelperWhichExportsEachCapture) {
    const auto id = sessionID("Shoot");
    auto& model = open();
    const auto hook = root() / "Scripts" / std::string(CaptureDoneHook::hookFileName);
    fs::create_directories(hook.parent_path());
    writeFile(hook, "hook");
    const auto payloadFile = root() / "captureDonePayload.json";
    captureOne.withState(
        [&](sim::SimulatedCaptureOneState& state) { state.captureDonePayloadFile = payloadFile; });
    // A separate bridge that shares the storage root and scripter folder with the model, so it
    // works from the same hook, helper and `enabled` marker.
    CaptureOneService bridge(CaptureOneServiceContext{
        .runner = runner,
        .workspace = desktop,
        .processRunner = processRunner,
        .automationPermission = automationPermission,
        .serialQueueFactory = &platform::inlineSerialQueueFactory(),
        .storageRoot = root(),
        .scripterFolder = scripterFolder(),
    });
    // The store installs its scripts when it is made, at the application's start.
    model.scripter().slotList();
    const auto helper = scripterFolder() / "Support" / "Auto Export Latest Capture Helper.scpt";
    // The installed helper must equal the embedded script byte for byte.
    ASSERT_EQ(platform::readWholeFile(helper),
              std::string(*embeddedScripterResource(scripterSupportScriptName)));

    // The first run of this slot switches auto export on; running it again further down switches
    // it off. `run` returns the error, so false means success.
    EXPECT_FALSE(run(model, 3));
    // A Capture One started afresh has the hook; the bridge registers the helper instead.
    captureOne.withState([&](auto& state) { state.captureDoneScript = hook; });
    const auto bundle = captureOne.withState([](auto& state) { return state.bundleIdentifier; });
    ASSERT_TRUE(bridge.captureDoneHook().registerCaptureDoneHook(bundle));
    EXPECT_EQ(captureOne.withState([](auto& state) { return state.captureDoneScript; }), helper);

    // The exported JPEG takes the stem of the captured file: a capture X.CR3 would give X.jpg in
    // the output folder.
    const auto shot = captureOne.captureOnCamera(id);
    ASSERT_TRUE(shot);
    const auto output = inDocument(id, [](auto& d) { return d.output; });
    EXPECT_TRUE(fs::exists(output / (shot->stem().string() + ".jpg")));
    // The Lock's capture check still hears of the capture.
    const auto payload = nlohmann::json::parse(platform::readWholeFile(payloadFile).value());
    EXPECT_EQ(payload.at("rawFilePath"), shot->string());

    // Off again, at once: the hook is back and captures are no longer exported.
    EXPECT_FALSE(run(model, 3));
    EXPECT_FALSE(fs::exists(scripterFolder() / "Auto Export Latest Capture" / "enabled"));
    // No bridge call is made here, so the script itself has to put the hook back.
    EXPECT_EQ(captureOne.withState([](auto& state) { return state.captureDoneScript; }), hook);
    // Looked up under its own name, because the JPEG of the first capture is still in the output
    // folder.
    const auto next = captureOne.captureOnCamera(id);
    EXPECT_FALSE(fs::exists(output / (next->stem().string() + ".jpg")));
}

TEST_F(ScripterControllerTest, TheHelperIsMissingSoAutoExportSaysSo) {
    auto& model = open();
    // Making the store installs the helper. Deleting the folder before that would be undone by the
    // installation.
    model.scripter().store();
    fs::remove_all(scripterFolder() / "Support");
    const auto error = run(model, 3);
    ASSERT_TRUE(error);
    EXPECT_THAT(error->message, HasSubstr("helper is missing"));
    // A failed start must not leave the marker, or auto export would count as on without a helper
    // to do the work.
    EXPECT_FALSE(fs::exists(scripterFolder() / "Auto Export Latest Capture" / "enabled"));
}

}  // namespace
}  // namespace lumora::testing
