/*
 * Tests how a capture-done script file is found, moved into place and registered with a simulated
 * Capture One. The fixture gives the service real files in a temporary folder, so a test places a
 * hook, a legacy copy or a Scripter helper, asks for registration, and then checks the simulator's
 * state, the scripts run and the files left behind. Registration is remembered per service object,
 * and only after it succeeded. It is reached directly through captureDoneHook or indirectly
 * through the automation access check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/documents/CaptureDoneHook.h"
#include "captureone/documents/CaptureDoneScripts.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "support/InlineSerialQueue.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

using sim::SimulatedFault;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CaptureDoneRegistrationTest : public ::testing::Test {
protected:
    // Each call builds a new service over the same bridge, paths and folders. A second service
    // therefore meets the same files and the same simulated Capture One, but starts with no memory
    // of an earlier registration.
    std::unique_ptr<CaptureOneService> makeService() {
        return std::make_unique<CaptureOneService>(CaptureOneServiceContext{
            .runner = bridge.runner,
            .workspace = bridge.workspace,
            .processRunner = bridge.processRunner,
            .automationPermission = bridge.automationPermission,
            .serialQueueFactory = &platform::inlineSerialQueueFactory(),
            .captureOnePaths = paths,
            .storageRoot = storageRoot,
            .scripterFolder = scripterFolder,
        });
    }

    // Creates the parent folders first, so a test can name a file at a depth that does not exist
    // yet.
    static void place(const std::filesystem::path& file, const std::string& contents) {
        std::filesystem::create_directories(file.parent_path());
        testing::writeFile(file, contents);
    }

    // Empty until a registration script has reached the simulator, which lets tests tell a failed
    // registration from one that named the wrong file.
    std::optional<std::filesystem::path> registeredScript() {
        return bridge.captureOne.withState(
            [](const sim::SimulatedCaptureOneState& state) { return state.captureDoneScript; });
    }

    std::vector<std::string> scriptsRun() { return bridge.captureOne.templateNamesRun(); }

    // Declaration order matters from here down: members are initialized in this order, and the
    // later paths are built from the folder and from the paths object above them.
    testing::TemporaryDirectory folder;
    testing::SimulatedBridge bridge;
    platform::CaptureOnePaths paths{folder / "home"};
    std::filesystem::path storageRoot = folder / "data" / "Lumora";
    // Apart from the storage root: the bridge reads the folder it is given.
    std::filesystem::path scripterFolder = folder / "support" / "Scripter";
    std::filesystem::path hook = storageRoot / "Scripts" / "Lumora_TetherCaptureDone.scpt";
    std::filesystem::path legacyHook =
        paths.backgroundScriptsFolder() / "Lumora_TetherCaptureDone.scpt";
    std::string bundleIdentifier = "com.captureone.captureone16";
    // Must stay last, because makeService reads the bridge, the paths and both folders. Being
    // last, it is also destroyed first, while these still exist.
    std::unique_ptr<CaptureOneService> service = makeService();
};

TEST(CaptureDoneScripts, RegistrationScriptEscapesThePath) {
    // The path holds bare quotes and a single backslash. In the script a quote becomes backslash
    // and quote, and the backslash is doubled, so the POSIX file string does not end early.
    EXPECT_EQ(scripts::registerCaptureDoneScriptScript("com.captureone.captureone16",
                                                       "/Users/a \"b\"/c\\d.scpt")
                  .text,
              "tell application id \"com.captureone.captureone16\"\n"
              "    set capture done script to (POSIX file \"/Users/a \\\"b\\\"/c\\\\d.scpt\")\n"
              "    return capture done script as text\n"
              "end tell");
}

TEST_F(CaptureDoneRegistrationTest, RegistersTheHookOnceForEachApplication) {
    place(hook, "hook");
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_EQ(registeredScript(), hook);

    // Registered: no script and no look at the files any more.
    std::filesystem::remove(hook);
    // With the file gone, a repeated search would find no hook and return false, so true shows
    // that the remembered registration answered.
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_THAT(scriptsRun(), ElementsAre("registerCaptureDoneScript"));

    // Another service object registers again.
    place(hook, "hook");
    EXPECT_TRUE(makeService()->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    // One script from the first service and one from the new one; the repeated call on the first
    // added none.
    EXPECT_EQ(scriptsRun().size(), 2u);
}

TEST_F(CaptureDoneRegistrationTest, AnOldHookMovesIntoTheStorageRoot) {
    place(legacyHook, "old hook");
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_EQ(registeredScript(), hook);
    EXPECT_EQ(testing::readFile(hook), "old hook");
    EXPECT_FALSE(std::filesystem::exists(legacyHook));
    // Moving the old hook into an empty place leaves nothing to set aside, so the folder for
    // disabled scripts is not even created.
    EXPECT_FALSE(std::filesystem::exists(paths.disabledScriptsFolder()));
}

TEST_F(CaptureDoneRegistrationTest, ACopyLeftInBackgroundScriptsIsMovedAsideAfterRegistering) {
    place(hook, "hook");
    place(legacyHook, "old copy");
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    // The file name carries the bridge clock cut to whole seconds: a clock at 1700.9 s after its
    // epoch gives "_legacy_1700.scpt". The clock is read after registering, so the names match
    // only while it still shows the same second.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(bridge.clock.now().time_since_epoch())
            .count();
    const auto disabled = paths.disabledScriptsFolder() /
                          ("Lumora_TetherCaptureDone_legacy_" + std::to_string(seconds) + ".scpt");
    EXPECT_EQ(testing::readFile(disabled), "old copy");
    EXPECT_FALSE(std::filesystem::exists(legacyHook));
    // The hook already in the storage root wins; the legacy copy does not overwrite it.
    EXPECT_EQ(testing::readFile(hook), "hook");
}

TEST_F(CaptureDoneRegistrationTest, TheEnabledScripterHelperIsRegisteredInsteadOfTheHook) {
    place(hook, "hook");
    const auto marker = scripterFolder / "Auto Export Latest Capture" / "enabled";
    const auto helper = scripterFolder / "Support" / "Auto Export Latest Capture Helper.scpt";
    place(marker, "");
    // The marker alone is not enough. While the helper file is missing, the choice falls back to
    // the hook that was passed in.
    EXPECT_EQ(service->captureDoneHook().captureDoneScriptURL(hook), hook);
    place(helper, "helper");
    // With both marker and helper present the answer changes on the same service, so the choice is
    // made from the files at each call.
    EXPECT_EQ(service->captureDoneHook().captureDoneScriptURL(hook), helper);
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_EQ(registeredScript(), helper);
}

TEST_F(CaptureDoneRegistrationTest, NoHookAnywhereRunsNoScript) {
    EXPECT_FALSE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_THAT(scriptsRun(), ::testing::IsEmpty());
}

TEST_F(CaptureDoneRegistrationTest, AFailedRegistrationIsTriedAgainNextTime) {
    place(hook, "hook");
    // The fault swallows the reply to the first registration script. That failure must not be
    // remembered, or the second call below would return without running a script.
    bridge.captureOne.injectFault({.kind = SimulatedFault::Kind::noReply});
    EXPECT_FALSE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_EQ(registeredScript(), std::nullopt);
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_EQ(registeredScript(), hook);
}

TEST_F(CaptureDoneRegistrationTest, AHookThatCannotBeMovedIsNotRegistered) {
    place(legacyHook, "old hook");
    // A regular file at the folder's path makes the move fail. The old hook must then stay where
    // it was, and it is not registered from there either.
    place(storageRoot / "Scripts", "a file where the folder belongs");
    EXPECT_FALSE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_TRUE(std::filesystem::exists(legacyHook));
    EXPECT_THAT(scriptsRun(), ::testing::IsEmpty());
    EXPECT_THAT(testing::SimulatedBridge::loggedLines(),
                ElementsAre(HasSubstr("Lumora could not relocate capture-done hook: ")));
}

TEST_F(CaptureDoneRegistrationTest, ACopyThatCannotBeMovedAsideStillCountsAsRegistered) {
    place(hook, "hook");
    place(legacyHook, "old copy");
    // Blocks the folder for disabled scripts in the same way. The hook itself is in place by then,
    // so clearing up the old copy may fail without failing the registration.
    place(paths.disabledScriptsFolder(), "a file where the folder belongs");
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    EXPECT_TRUE(std::filesystem::exists(legacyHook));
    EXPECT_THAT(
        testing::SimulatedBridge::loggedLines(),
        ElementsAre(HasSubstr("Lumora could not disable legacy Background Scripts hook: ")));
    EXPECT_TRUE(service->captureDoneHook().registerCaptureDoneHook(bundleIdentifier));
    // The leftover copy does not cause a second registration.
    EXPECT_EQ(scriptsRun().size(), 1u);
}

TEST_F(CaptureDoneRegistrationTest, OperationsStartingTogetherMoveAndRegisterTheOldHookOnce) {
    // Two strips' bridges, each with several operations checking their access at once, as a
    // session bind starts them.
    place(legacyHook, "old hook");
    auto secondService = makeService();
    constexpr int callersPerService = 3;
    // Counts 2 * 3 = 6 arrivals, so no thread asks for access until the last one is ready and the
    // calls overlap as much as possible.
    std::latch start(2 * callersPerService);
    std::atomic<int> allowed = 0;
    std::vector<std::thread> callers;
    for (auto* bridgeService : {service.get(), secondService.get()}) {
        for (int caller = 0; caller < callersPerService; ++caller) {
            // The service pointer is captured by value because the loop variable changes while
            // threads are still running. The latch and the counter are shared by reference and
            // outlive the threads, which are joined below.
            callers.emplace_back([&, bridgeService] {
                start.arrive_and_wait();
                // Adds 1 for true and 0 for false, atomically, so six granted calls give 6.
                allowed +=
                    bridgeService->automation().ensureAutomationAccess(bundleIdentifier, false);
            });
        }
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(allowed, 2 * callersPerService);
    // Six callers lead to two scripts: callers of one service share a single registration, while
    // the two services do not share theirs.
    EXPECT_THAT(scriptsRun(), ElementsAre("registerCaptureDoneScript", "registerCaptureDoneScript"))
        << "once for each bridge";
    EXPECT_EQ(registeredScript(), hook);
    EXPECT_EQ(testing::readFile(hook), "old hook");
    EXPECT_FALSE(std::filesystem::exists(legacyHook));
    // A service that comes too late to move the hook must find it already in place and not log a
    // failed relocation.
    EXPECT_THAT(testing::SimulatedBridge::loggedLines(), ::testing::IsEmpty());
}

TEST_F(CaptureDoneRegistrationTest, AutomationAccessRegistersTheHook) {
    place(hook, "hook");
    // Nothing calls registerCaptureDoneHook here; asking for automation access is enough to
    // register the hook.
    EXPECT_TRUE(service->automation().ensureAutomationAccess(bundleIdentifier, true));
    EXPECT_EQ(registeredScript(), hook);
}

}  // namespace
}  // namespace lumora
