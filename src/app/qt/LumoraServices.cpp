/*
 * Builds the graph of services one run shares, then hands out the Scripter store and the Capture
 * One bridges made from it. create() finds the folders, opens the storage and the preferences, and
 * only then makes the simulated Capture One and what is built on it. Later steps dereference
 * pointers that earlier ones set, so the order of the assignments matters. A missing data folder
 * or a failed legacy migration comes back as text for the user, and whatever was built by then is
 * destroyed.
 */
#include "app/qt/LumoraServices.h"

#include "adjust/AdjustmentAssetStore.h"
#include "app/LaunchContext.h"
#include "app/StartRefusal.h"
#include "camera/settings/CaptureDonePayload.h"
#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureDoneHook.h"
#include "sim/documents/SimulatedCaptureDoneHook.h"
#include "workspace/StoredFeatureFiles.h"

namespace lumora {

std::expected<std::unique_ptr<LumoraServices>, std::string> LumoraServices::create(
    platform::Clock* clock, std::function<std::expected<void, std::string>()> confirmRootHeld) {
    const auto environment = platform::processEnvironment();
    auto paths = platform::XdgPaths::fromEnvironment(environment);
    if (!paths) {
        return std::unexpected("Lumora cannot find its data folder: " + paths.error());
    }
    // The constructor is private, so std::make_unique cannot reach it. The pointer owns the
    // half-built object from here on, and an early return below destroys it.
    std::unique_ptr<LumoraServices> services(new LumoraServices(clock));
    services->paths = *paths;
    // The simulated application keeps its styles, guides and scripts beside our data.
    services->captureOnePaths =
        platform::CaptureOnePaths{.root = paths->dataHome / "Lumora Simulated Capture One"};
    // The relocation callback owns its asset store, captured by value, so it stays valid after
    // create() returns. The notifications, credentials and run loop handed over are members
    // declared before the storage, so they outlive it.
    services->storage = std::make_unique<OrvoStorage>(
        OrvoStorage::Options{
            .rootURL = paths->storageRoot(),
            .applicationSupportURL = paths->applicationSupportFolder(),
            .relocateAdjustAssetPath =
                [assets = AdjustmentAssetStore(paths->storageRoot(), services->captureOnePaths)](
                    const std::string& path, CaptureOneAdjustTool kind) {
                    return assets.relocatedAssetPath(path, kind);
                },
            .confirmRootHeld = std::move(confirmRootHeld),
            .featureFiles = storedFeatureFiles()},
        services->notifications, services->credentials, services->runLoop);
    // The storage reports a failed migration through this accessor, so it has to be asked before
    // the preferences are opened or the simulator's hook is installed.
    if (const auto& refused = services->storage->legacyMigrationFailure()) {
        return std::unexpected(legacyDataRefusalText(paths->storageRoot(), refused->description));
    }
    services->defaults = std::make_unique<platform::FileDefaults>(paths->defaultsFile());
    // Unreadable preferences do not stop the start: the storage is told what was unreadable and
    // where the file was kept.
    if (const auto& kept = services->defaults->keptAsideAtStart()) {
        services->storage->noteUnreadableAtStart(
            UnreadableStoredFile{.data = "the preferences", .keptAs = *kept});
    }
    services->updater =
        std::make_unique<PackageManagerUpdater>(services->prompter, *services->defaults);
    services->captureOne =
        std::make_unique<sim::SimulatedCaptureOne>(services->clock, &services->desktop);
    // The clock was constructed before the simulator existed, so the two are joined here; the
    // destructor parts them again.
    services->renderingClock.renderExportsOf(services->captureOne.get());
    // The input events are built on this tree and the tree on the simulator. The members are
    // declared in that same order, so teardown releases the dependent ones first.
    services->captureOneInterface =
        std::make_unique<sim::SimulatedAccessibilityTree>(*services->captureOne);
    services->inputEvents =
        std::make_unique<sim::SimulatedInputEvents>(*services->captureOneInterface);
    services->scriptRunner =
        std::make_unique<ScriptRunnerState>(*services->captureOne, services->clock);
    // Beside the storage root, not in it: saved workspace presets copy the root.
    services->contacts = std::make_unique<platform::VCardContactsStore>(
        paths->dataHome / "Lumora Contacts", services->clock,
        environment("HOME").value_or(std::string()));
    // One path serves both the installer here and the script runner's options below, so the two
    // cannot name different hook files.
    const auto hook = paths->storageRoot() / "Scripts" / std::string(CaptureDoneHook::hookFileName);
    sim::installSimulatedCaptureDoneHook(services->captureOnePaths, hook);
    services->captureOne->withState([&](sim::SimulatedCaptureOneState& state) {
        state.styles.paths = services->captureOnePaths;
        // Where Lumora's hook and the Auto Export helper write their report of each capture.
        state.captureDonePayloadFile = captureDonePayloadURL(paths->storageRoot());
    });
    services->loginItem = std::make_unique<platform::XdgAutostartLoginItem>(
        paths->autostartFolder(), platform::XdgAutostartLoginItem::ownExecutable(),
        std::vector<std::string>{std::string(loginItemLaunchArgument)});
    services->loginItems = std::make_unique<LoginItemManager>(*services->loginItem);
    // Has to exist before the scripterStore() call below, which dereferences it.
    services->scripterScripts = std::make_unique<sim::SimulatedInProcessScriptRunner>(
        *services->captureOne,
        sim::SimulatedScripterOptions{.shippedScripts = embeddedScripterScripts(),
                                      .scripterFolder = paths->scripterFolder(),
                                      .captureDoneHook = hook});
    // The default scripts and the support helper are installed at every start, before a strip
    // asks for the store and before the bridge registers the helper.
    services->scripterStore();
    return services;
}

// The check for an existing store takes no lock. create() makes the store before it hands the
// services to its caller, so later calls just return the same one.
ScripterStore& LumoraServices::scripterStore() {
    if (!scripterStore_) {
        scripterStore_ = std::make_unique<ScripterStore>(ScripterStoreServices{
            .scripterFolder = paths.scripterFolder(),
            .runLoop = runLoop,
            .runnerQueue = serialQueues.makeSerialQueue("lumora.scripter.runner"),
            .scripts = *scripterScripts,
            .fileChooser = fileChooser,
            .resources = embeddedScripterResources(),
            .captureOneScriptsFolder = captureOnePaths.scriptsFolder(),
            .writing = storage->storedFileWriting(),
        });
    }
    return *scripterStore_;
}

// The body runs before any member is destroyed, so the clock lets go of the simulator while that
// still exists. It also runs for a refused start, where no simulator was made.
LumoraServices::~LumoraServices() {
    // A wait still running during teardown must not reach the simulator once it is gone.
    renderingClock.renderExportsOf(nullptr);
}

// Each call makes a new bridge that the caller owns, while the script runner, desktop and
// simulated interface behind it are shared. It is given raw pointers to members of this object, so
// it must be gone before the services are.
std::unique_ptr<CaptureOneService> LumoraServices::makeCaptureOneService() {
    return std::make_unique<CaptureOneService>(CaptureOneServiceContext{
        .runner = *scriptRunner,
        .workspace = desktop,
        .processRunner = processRunner,
        .automationPermission = automationPermission,
        .captureOnePaths = captureOnePaths,
        .storageRoot = paths.storageRoot(),
        .scripterFolder = paths.scripterFolder(),
        .accessibility = captureOneInterface.get(),
        .inputEvents = inputEvents.get(),
        .fileSearch = &fileSearch,
        .mainRunLoop = &runLoop,
    });
}

}  // namespace lumora
