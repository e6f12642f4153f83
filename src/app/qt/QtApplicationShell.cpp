#include "app/qt/QtApplicationShell.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <csignal>
#include <cstdio>

#include "app/HeldDataFolder.h"
#include "app/InstanceLock.h"
#include "app/InstanceSocket.h"
#include "app/LumoraApp.h"
#include "app/ReopenRequest.h"
#include "app/StartRefusal.h"
#include "app/qt/LumoraServices.h"
#include "app/qt/QtApplicationHost.h"
#include "app/qt/QtDockWindow.h"
#include "app/qt/QtPreferencesWindowController.h"
#include "app/qt/QtWelcomeAndAboutWindows.h"
#include "app/qt/SimulatedSaveStyleWindow.h"
#include "app/qt/SystemBugReportSources.h"
#include "camera/CameraDiscoveryService.h"
#include "captureone/CaptureOneService.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "platform/Log.h"
#include "platform/SerialQueueFactory.h"
#include "platform/XdgPaths.h"
#include "platform/linux/UdevCameraBrowser.h"
#include "sim/camera/SimulatedCameraBrowser.h"
#include "sim/camera/SimulatedScenario.h"
#include "ui/kit/ApplicationLook.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/preferences/AppPreferencesView.h"
#include "ui/shell/DockShellView.h"
#include "window/DockWindowController.h"
#include "window/reservation/WindowReservationManager.h"
#include "workspace/DockViewModel.h"
#include "workspace/mobile/MobileHelperService.h"

namespace lumora {

namespace {

// Where the system keeps crash reports, when not in /var/crash.
constexpr const char* crashReportsFolderKey = "Lumora.CrashReportsFolder";

// How long a start waits for a running one to show its strip when the data folder cannot be
// locked at all, and before it says that it waits for a running one that has not answered.
constexpr qint64 unlockableFolderWait = 2000;
constexpr qint64 unansweredWait = 5000;

// The write end is used from the signal handler, so it lives where the handler can reach it.
int signalPipe[2] = {-1, -1};

void forwardSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// What a strip owns besides its window and view model; the discovery service goes before the
// browser it watches, and the browser leaves the process's scenario watcher before it goes.
struct StripServices {
    ~StripServices() {
        if (scenario && simulatedBrowser) {
            scenario->removeBrowser(*simulatedBrowser);
        }
    }

    std::unique_ptr<CaptureOneService> captureOne;
    std::unique_ptr<platform::CameraBrowser> cameraBrowser;
    std::unique_ptr<CameraDiscoveryService> cameras;
    sim::SimulatedScenarioWatcher* scenario = nullptr;
    sim::SimulatedCameraBrowser* simulatedBrowser = nullptr;
    // The strip window as the place for its mobile access alerts; the view model holds it
    // weakly.
    std::shared_ptr<platform::QtAlertWindow> alertWindow;
};

// Against the simulated Capture One the browser sees the simulated bodies, which the scenario
// file (when named) plugs and unplugs; otherwise the machine's USB cameras. The strips share one
// simulator, so one watcher applies the scenario for all of them: a watcher per strip would open
// its sessions once more for each strip and apply every edit as often.
void makeCameraDiscovery(LumoraServices& services,
                         std::unique_ptr<sim::SimulatedScenarioWatcher>& scenario,
                         StripServices& strip) {
    if (!services.captureOne) {
        strip.cameraBrowser = std::make_unique<platform::UdevCameraBrowser>();
    } else {
        auto browser = std::make_unique<sim::SimulatedCameraBrowser>(*services.captureOne);
        if (const char* file = std::getenv(sim::simulatedScenarioVariable);
            file && *file && !scenario) {
            scenario = std::make_unique<sim::SimulatedScenarioWatcher>(
                file, *services.captureOne, services.runLoop,
                platform::ThreadedSerialQueueFactory().makeSerialQueue("lumora.sim.shutters"));
        }
        if (scenario) {
            scenario->addBrowser(*browser);
            strip.scenario = scenario.get();
            strip.simulatedBrowser = browser.get();
        }
        strip.cameraBrowser = std::move(browser);
    }
    strip.cameras =
        std::make_unique<CameraDiscoveryService>(*strip.cameraBrowser, services.runLoop);
}

BundleInfo bundleInfo() {
    BundleInfo bundle;
#ifdef LUMORA_VERSION
    bundle.shortVersion = LUMORA_VERSION;
#endif
#ifdef LUMORA_BUILD_NUMBER
    bundle.buildVersion = LUMORA_BUILD_NUMBER;
#endif
    return bundle;
}

}  // namespace

QtApplicationShell::QtApplicationShell(const std::vector<std::string>& arguments)
    : launchContext_(LaunchContext::fromArguments(arguments)) {
    connect(&instanceServer_, &QLocalServer::newConnection, this, [this] { answerLaterStarts(); });
}

QtApplicationShell::~QtApplicationShell() {
    readySubscription_.cancel();
    app_.reset();
    host_.reset();
    saveStyleWindow_.reset();
    scenario_.reset();
    services_.reset();
    if (signalPipe[0] >= 0) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

std::optional<int> QtApplicationShell::claimSingleInstance(
    const std::filesystem::path& dataFolder) {
    socketFolders_ = instanceSocketFolders(platform::processEnvironment());
    // Asked again whenever the running one lets a request go unanswered: it may have been
    // starting, and only an answer that it showed its strip ends this start.
    std::optional<ReopenRequest> request;
    bool saidWaiting = false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        auto lock = InstanceLock::take(dataFolder);
        if (lock) {
            if (saidWaiting) {
                log::line("The running Lumora has ended; this start runs in its place");
            }
            dataFolder_ = std::make_unique<HeldDataFolder>(dataFolder, std::move(*lock));
            return std::nullopt;
        }
        const bool held = lock.error().heldByAnother;
        if (held && !socketFolders_) {
            log::line("Lumora is already running, and cannot be asked to show its strip: " +
                      socketFolders_.error());
            return 1;
        }
        // Without the lock the name belongs to whichever run may hold the folder: it is only
        // asked, never taken over.
        const auto identity = dataFolderIdentity(dataFolder);
        for (const auto& folder : socketFolders_.value_or(std::vector<std::filesystem::path>())) {
            if (!request && identity) {
                request = ReopenRequest::send(instanceSocketPath(folder, *identity));
            }
        }
        const auto answer = request ? request->awaitAnswer(std::chrono::milliseconds(100))
                                    : std::optional<ReopenAnswer>();
        if (answer == ReopenAnswer::shown) {
            log::line("Lumora is already running; it was asked to show its strip");
            return 0;
        }
        if (answer) {
            request.reset();
        }
        if (!request || answer) {
            QThread::msleep(50);
        }
        if (!held && waited.elapsed() > unlockableFolderWait) {
            // Running unlocked would let a second start write the same files alongside this
            // one.
            log::line("Lumora cannot lock its data folder against a second Lumora: " +
                      lock.error().description);
            return refuseStart(startRefusalText(dataFolder, lock.error().description));
        }
        if (held && !saidWaiting && (answer || waited.elapsed() > unansweredWait)) {
            log::line(
                "Lumora is already running but has not shown its strip; this start waits for "
                "it to end");
            saidWaiting = true;
        }
    }
}

void QtApplicationShell::listenForLaterStarts() {
    if (!socketFolders_) {
        log::line("Lumora cannot be reached by a later start: " + socketFolders_.error());
        return;
    }
    // A folder followed after its replacement is reached by its own identity.
    instanceServer_.close();
    const auto socket = instanceSocketPath(socketFolders_->front(), dataFolder_->identity());
    // This run holds the folder, so whatever is at its name is no running Lumora.
    if (auto cleared = clearInstanceSocketName(socket); !cleared) {
        log::line("Lumora could not clear its instance socket's name: " + cleared.error());
    }
    instanceServer_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!instanceServer_.listen(QString::fromStdString(socket.string()))) {
        log::line("Lumora could not claim its instance socket: " +
                  instanceServer_.errorString().toStdString());
    }
}

void QtApplicationShell::watchDataFolder(const std::filesystem::path& dataFolder) {
    dataFolder_->setOnFollowed([this] { listenForLaterStarts(); });
    // The folder's own parent tells when the folder is moved away or another is put at its
    // name: the lock follows at once, so that a start on the new folder finds this run.
    const auto parent =
        QString::fromStdString(platform::normalFolder(dataFolder).parent_path().string());
    folderWatcher_.addPath(parent);
    connect(&folderWatcher_, &QFileSystemWatcher::directoryChanged, this, [this, parent] {
        (void)dataFolder_->confirm(false);
        if (!folderWatcher_.directories().contains(parent)) {
            folderWatcher_.addPath(parent);
        }
    });
}

void QtApplicationShell::answerLaterStarts() {
    while (auto* connection = instanceServer_.nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QLocalSocket::deleteLater);
        const auto refuse = [connection] {
            connection->abort();
            connection->deleteLater();
        };
        if (!isPeerThisUser(static_cast<int>(connection->socketDescriptor()))) {
            refuse();
            continue;
        }
        connect(connection, &QLocalSocket::readyRead, this, [this, connection, refuse] {
            if (!connection->canReadLine()) {
                if (connection->bytesAvailable() > qint64(reopenRequestLine.size())) {
                    refuse();
                }
                return;
            }
            if (connection->readLine().toStdString() != reopenRequestLine) {
                refuse();
                return;
            }
            // A quit signalled before the request came is taken first, though its notice may
            // wait behind this connection; a run on its way out shows nothing, and the later
            // start waits for it to end.
            takePendingSignal();
            const bool shows = app_ && !app_->hasTerminated() && !isQuitting_;
            if (shows) {
                log::line("Lumora was started again; it shows its strip");
                app_->applicationShouldHandleReopen();
            }
            const auto reply = shows ? shownReplyLine : quittingReplyLine;
            connection->write(reply.data(), static_cast<qint64>(reply.size()));
            connection->disconnectFromServer();
        });
    }
}

void QtApplicationShell::installSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;
    }
    signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(signalNotifier_.get(), &QSocketNotifier::activated, this, [this] { handleSignal(); });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

void QtApplicationShell::takePendingSignal() {
    pollfd pending{.fd = signalPipe[0], .events = POLLIN, .revents = 0};
    if (signalPipe[0] >= 0 && ::poll(&pending, 1, 0) == 1) {
        handleSignal();
    }
}

void QtApplicationShell::handleSignal() {
    // The notice may already have been taken for a later start's request: nothing is waited
    // for on the main thread.
    char byte = 0;
    if (::recv(signalPipe[0], &byte, 1, MSG_DONTWAIT) != 1) {
        return;
    }
    if (app_) {
        app_->requestTermination(QuitReason::terminationSignal);
    } else {
        QCoreApplication::quit();
    }
}

void QtApplicationShell::watchForReady(DockWindowController& controller) {
    auto* viewModel = &controller.viewModel();
    readySubscription_ = viewModel->changes().subscribe([this, viewModel] {
        if (!hasReportedReady_ && !viewModel->launch().state().isEstablishingAfterLaunch) {
            hasReportedReady_ = true;
            log::line("Lumora ready");
            showRequestedWindow();
        }
    });
}

void QtApplicationShell::watchScreenChanges() {
    for (auto* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        screenParametersChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { screenParametersChanged(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this,
            [this] { screenParametersChanged(); });
}

namespace {

// Other windows' frames count from the primary screen's corner, as the strip's do.
void followPrimaryScreen(LumoraServices& services) {
    if (const auto* primary = QGuiApplication::primaryScreen()) {
        const QPoint corner = primary->geometry().topLeft();
        services.foreignWindows.setDisplayOrigin({double(corner.x()), double(corner.y())});
    }
}

}  // namespace

void QtApplicationShell::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { screenParametersChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this] { screenParametersChanged(); });
}

void QtApplicationShell::screenParametersChanged() {
    followPrimaryScreen(*services_);
    // The window system may still be moving windows for the change: the strip follows once
    // this turn of the event loop is over.
    services_->runLoop.post([this] {
        if (app_) {
            if (auto* strip = app_->dockWindowController()) {
                strip->handleScreenParametersChange();
            }
        }
    });
}

namespace {

std::unique_ptr<WindowReservation> makeWindowReservation(LumoraServices& services) {
    // A native Wayland session lets no client move another's windows; the X11 connection would
    // only reach the XWayland ones, in coordinates that need not match the strip's.
    const bool nativeWayland = QGuiApplication::platformName().startsWith("wayland");
    followPrimaryScreen(services);
    return std::make_unique<WindowReservationManager>(WindowReservationManagerServices{
        .foreignWindows = nativeWayland
                              ? static_cast<platform::ForeignWindows&>(services.noForeignWindows)
                              : services.foreignWindows,
        .screens = services.screens,
        .runLoop = services.runLoop,
        .clock = services.clock,
        .queues = services.serialQueues,
        .ownPid = static_cast<std::int32_t>(getpid()),
        .ownBundleIdentifier = "lumora",
    });
}

}  // namespace

std::unique_ptr<DockWindowController> QtApplicationShell::makePrimaryStrip() {
    return makeStrip(DockWindowRole::primary, {});
}

std::unique_ptr<DockWindowController> QtApplicationShell::makeSecondaryStrip(
    const SecondaryStripRequest& request) {
    return makeStrip(DockWindowRole::secondarySessionSlot, request);
}

std::unique_ptr<DockWindowController> QtApplicationShell::makeStrip(
    DockWindowRole role, const SecondaryStripRequest& request) {
    const bool primary = role == DockWindowRole::primary;
    auto& services = *services_;
    auto strip = std::make_shared<StripServices>();
    strip->captureOne = services.makeCaptureOneService();
    makeCameraDiscovery(services, scenario_, *strip);
    auto viewModel = std::make_unique<DockViewModel>(
        DockViewModelServices{
            .storage = *services.storage,
            .captureOneService = *strip->captureOne,
            .cameraDiscoveryService = *strip->cameras,
            .usbLinkSpeedSource = services.usbLinkSpeed,
            .runLoop = services.runLoop,
            .clock = services.clock,
            .executor = services.executor,
            .notificationCenter = services.notifications,
            .prompter = services.prompter,
            .fileChooser = services.fileChooser,
            .workspace = services.desktop,
            .sharingService = services.sharing,
            .imageProbe = services.imageProbe,
            .contactsStore = *services.contacts,
            .bookmarks = services.bookmarks,
            .helperFolderApproval = services.helperFolderApproval,
            .processState = services.processState,
            .makeHelperService =
                [&services](HelperCredentialMap credentials) -> std::unique_ptr<HelperService> {
                return std::make_unique<MobileHelperService>(
                    OrvoHelperServer::Environment{.queue = services.runLoop,
                                                  .clock = services.clock,
                                                  .listener = services.tlsListener,
                                                  .advertiser = services.serviceAdvertiser,
                                                  .interfaces = services.networkInterfaces,
                                                  .defaults = *services.defaults},
                    std::move(credentials));
            },
            .helperCredentials = &services.credentials,
            .computerName = [&services] { return services.networkInterfaces.computerName(); },
            .scripterStore = [&services]() -> ScripterStore& { return services.scripterStore(); },
            .referenceThumbnails = &services.referenceThumbnails,
        },
        primary ? DockViewModelRole::primary : DockViewModelRole::secondaryWindow,
        primary ? std::nullopt : std::optional<int>(request.startingSetSlot));
    const auto& settings = viewModel->settings().state().orvoSettings;
    const auto* reference = request.placementReference;
    const auto frame =
        primary ? DockWindowController::initialPrimaryFrame(services.screens, settings)
                : DockWindowController::initialSecondaryFrame(
                      services.screens, request.screen,
                      reference && reference->window() ? std::optional(reference->window()->frame())
                                                       : std::nullopt,
                      settings.dockEdge);
    auto window = std::make_unique<QtDockWindow>(services.screens, frame);
    strip->alertWindow = std::make_shared<platform::QtAlertWindow>(window.get());
    viewModel->helperService().setHelperApprovalPresentationWindow(strip->alertWindow);
    auto* shell =
        new ui::DockShellView(*viewModel, services.runLoop, services.notifications, [this] {
            if (app_) {
                app_->requestTermination(QuitReason::userRequest);
            }
        });
    window->setContentView(shell);
    host_->addShortcutWindow(window.get());
    host_->addStripContextMenu(
        *shell, [this] { return app_ ? app_->stripContextMenuItems() : std::vector<MenuItem>{}; });

    auto controller = std::make_unique<DockWindowController>(
        DockWindowControllerServices{
            .screens = services.screens,
            .runLoop = services.runLoop,
            .clock = services.clock,
            .notificationCenter = services.notifications,
            .prompter = services.prompter,
            .storage = *services.storage,
            .accessPermission = services.windowAccess,
            .makeReservation = [&services] { return makeWindowReservation(services); },
            .isLeftMouseButtonHeld =
                [] { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; },
            .isApplicationHidden = [this] { return host_ && host_->isApplicationHidden(); },
            .activateApplication = [this] { host_->activateApplication(); },
        },
        role, std::move(viewModel), std::move(window), strip, reference, request.screen);
    if (primary && !hasReportedReady_) {
        watchForReady(*controller);
    }
    return controller;
}

void QtApplicationShell::showRequestedWindow() {
    const char* requested = std::getenv("LUMORA_SHOW_AT_LAUNCH");
    if (!requested || !app_) {
        return;
    }
    const std::string_view shown(requested);
    if (shown == "about") {
        app_->showAboutPanel();
        return;
    }
    // "preferences", or "preferences:<section>" for another section than the first.
    constexpr std::string_view preferences = "preferences";
    if (!shown.starts_with(preferences)) {
        return;
    }
    app_->showPreferencesWindow();
    if (shown.size() <= preferences.size() || shown[preferences.size()] != ':') {
        return;
    }
    const auto wanted = shown.substr(preferences.size() + 1);
    auto* controller =
        dynamic_cast<QtPreferencesWindowController*>(app_->preferencesWindowController());
    auto* content =
        controller ? controller->window()->findChild<ui::AppPreferencesView*>() : nullptr;
    for (const auto& info : appPreferencesSections()) {
        if (content && info.rawValue == wanted) {
            content->sidebarRow(info.section)->click();
        }
    }
}

void QtApplicationShell::describeApplication() {
    // No display name: the toolkit would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QApplication::setDesktopFileName(QStringLiteral("lumora"));
    QApplication::setWindowIcon(ui::applicationIcon());
    // Closing the strip hides it; the application keeps running as a menu-bar helper.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::applyApplicationLook();
}

int QtApplicationShell::refuseStart(const std::string& reason) {
    // The log echoes to standard output, where a user who started Lumora from a menu never
    // looks: the reason goes to standard error and into a window as well.
    log::line(reason);
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Lumora can't start"),
                    QString::fromStdString(reason), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("StartRefusal"));
    box.exec();
    return 1;
}

int QtApplicationShell::run() {
    const auto paths = platform::XdgPaths::fromEnvironment(platform::processEnvironment());
    if (!paths) {
        return refuseStart("Lumora can't start: it cannot find its data folder (" + paths.error() +
                           ").");
    }
    // Decided before anything opens the data folder, so that a second start never touches the
    // running one's files.
    if (const auto exitStatus = claimSingleInstance(paths->storageRoot())) {
        return *exitStatus;
    }
    auto created = LumoraServices::create(nullptr, [this] { return dataFolder_->confirm(); });
    if (!created) {
        return refuseStart(created.error());
    }
    services_ = std::move(*created);
    installSignalHandlers();
    if (services_->captureOne) {
        saveStyleWindow_ = std::make_unique<SimulatedSaveStyleWindow>(*services_->captureOne);
    }

    host_ = std::make_unique<QtApplicationHost>([this](const MenuItem& item) {
        if (app_) {
            app_->perform(item);
        }
    });
    host_->onUnhide = [this] {
        if (app_) {
            app_->applicationDidUnhide();
        }
    };
    welcomeAndAboutWindows_ = std::make_unique<QtWelcomeAndAboutWindows>(*host_);
    auto& services = *services_;
    auto bugReportSources = systemBugReportSources(services.paths, services.clock);
    if (const auto crashFolder = services.defaults->textValue(crashReportsFolderKey)) {
        bugReportSources.crashReportsFolder = *crashFolder;
    }
    app_ = std::make_unique<LumoraApp>(
        LumoraAppServices{
            .host = *host_,
            .runLoop = services.runLoop,
            .notificationCenter = services.notifications,
            .workspace = services.desktop,
            .defaults = *services.defaults,
            .executor = services.executor,
            .storage = *services.storage,
            .updater = *services.updater,
            .makePrimaryStrip = [this] { return makePrimaryStrip(); },
            .prepareAutomationAccess =
                [this] {
                    return services_->makeCaptureOneService()->automation().prepareAutomationAccess(
                        false);
                },
            .screens = services.screens,
            .prompter = services.prompter,
            .sharing = services.sharing,
            .loginItemManager = *services.loginItems,
            .makeSecondaryStrip =
                [this](const SecondaryStripRequest& request) {
                    return makeSecondaryStrip(request);
                },
            .makePreferencesWindow =
                [this](DockViewModel& viewModel, const std::string& autosaveName) {
                    auto controller = std::make_unique<QtPreferencesWindowController>(
                        viewModel, *services_->loginItems, *services_->defaults, autosaveName);
                    host_->addShortcutWindow(controller->window());
                    return controller;
                },
            .bugReportSources = std::move(bugReportSources),
            .welcomeAndAboutWindows = *welcomeAndAboutWindows_,
            .bundle = bundleInfo(),
        },
        launchContext_);

    // The end of the desktop session quits at once, like a termination signal.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (app_) {
            app_->requestTermination(QuitReason::sessionEnd);
        }
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (app_ && state == Qt::ApplicationActive) {
                    app_->applicationDidBecomeActive();
                }
            });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        isQuitting_ = true;
        instanceServer_.close();
        if (app_) {
            app_->applicationWillTerminate();
        }
    });

    watchScreenChanges();
    app_->applicationDidFinishLaunching();
    // Only now can a later start's request be answered with the strip shown.
    listenForLaterStarts();
    watchDataFolder(paths->storageRoot());
    exitStatus_ = QApplication::exec();
    log::line("Lumora stopped");
    return exitStatus_;
}

}  // namespace lumora
