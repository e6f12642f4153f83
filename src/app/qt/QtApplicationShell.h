#pragma once

#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QObject>
#include <QSocketNotifier>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationHost.h"
#include "app/HeldDataFolder.h"
#include "app/LaunchContext.h"
#include "app/LumoraApp.h"
#include "app/QuitDecision.h"
#include "platform/Observable.h"
#include "platform/qt/QtCompositor.h"
#include "ui/kit/WindowShaper.h"

class QScreen;

namespace lumora {

class DockWindowController;
enum class DockWindowRole;
class LumoraServices;
class QtApplicationHost;
class QtWelcomeAndAboutWindows;
class SimulatedSaveStyleWindow;
namespace sim {
class SimulatedScenarioWatcher;
}

// One run of the application on Qt: builds the services and the delegate, keeps a second start
// of the program from running beside this one (it reopens this one instead), turns termination
// signals and the end of the desktop session into system quits, and reports once the strip is
// ready.
class QtApplicationShell final : public QObject {
    Q_OBJECT

public:
    explicit QtApplicationShell(const std::vector<std::string>& arguments);
    ~QtApplicationShell() override;

    // Runs the event loop; the process's exit status.
    int run();

    // Names the application, gives it its icon and its dark look and keeps it running with no
    // window open (the menu-bar helper stays); once the QApplication exists, before the shell is
    // made.
    static void describeApplication();

private:
    // None when this run holds the data folder's lock, waiting for a running one that is
    // quitting or does not answer to end. Otherwise the status to exit with: the running one
    // showed its strip, or it cannot be asked, or the folder cannot be locked and no run
    // answered, which the log says.
    std::optional<int> claimSingleInstance(const std::filesystem::path& dataFolder);
    // A start that cannot go on: says why in the log, on standard error and in a window, which
    // stays until the user closes it; gives the exit status.
    static int refuseStart(const std::string& reason);
    // Once the strip can be shown: later starts on the held folder reach this run.
    void listenForLaterStarts();
    // Follows the data folder when it is replaced while this run goes on.
    void watchDataFolder(const std::filesystem::path& dataFolder);
    // Answers each later start that it showed its strip, or that it is quitting.
    void answerLaterStarts();
    void installSignalHandlers();
    void handleSignal();
    // Handles a termination signal that came but was not handled yet.
    void takePendingSignal();
    std::unique_ptr<DockWindowController> makePrimaryStrip();
    std::unique_ptr<DockWindowController> makeSecondaryStrip(const SecondaryStripRequest& request);
    // A strip's window, its own services and its view model, for either role.
    std::unique_ptr<DockWindowController> makeStrip(DockWindowRole role,
                                                    const SecondaryStripRequest& request);
    // What the screenshot script asked to see once the strip is ready.
    void showRequestedWindow();
    void watchForReady(DockWindowController& controller);
    // Screens added, removed or rearranged refit the strip.
    void watchScreenChanges();
    void watchScreen(QScreen* screen);
    void screenParametersChanged();

    LaunchContext launchContext_;
    platform::QtCompositor compositor_;
    // Popovers and menus take their outline as their shape where no compositor runs.
    ui::WindowShaper windowShaper_{compositor_};
    std::unique_ptr<LumoraServices> services_;
    // Where a person finishes the simulated Capture One's Save Style dialog.
    std::unique_ptr<SimulatedSaveStyleWindow> saveStyleWindow_;
    // The simulator's scenario file, applied once for the process; made with the first strip.
    std::unique_ptr<sim::SimulatedScenarioWatcher> scenario_;
    std::unique_ptr<QtApplicationHost> host_;
    std::unique_ptr<QtWelcomeAndAboutWindows> welcomeAndAboutWindows_;
    std::unique_ptr<LumoraApp> app_;
    // The data folder this run writes into; the store asks it before every change.
    std::unique_ptr<HeldDataFolder> dataFolder_;
    // Where this run listens (the first) and a later start asks.
    std::expected<std::vector<std::filesystem::path>, std::string> socketFolders_;
    QLocalServer instanceServer_;
    QFileSystemWatcher folderWatcher_;
    // From the moment the application leaves its event loop: a later start is told so.
    bool isQuitting_ = false;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    platform::Observable::Subscription readySubscription_;
    bool hasReportedReady_ = false;
    int exitStatus_ = 0;
};

}  // namespace lumora
