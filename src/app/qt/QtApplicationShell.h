#pragma once

#include <QLocalServer>
#include <QObject>
#include <QSocketNotifier>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationHost.h"
#include "app/InstanceLock.h"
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

    // The local socket name of the running instance: one per user and data folder, given by
    // the folder's identity. It only lets a later start reach the running one; the data
    // folder's lock decides which one runs.
    static QString instanceName(const std::string& user, const std::string& dataFolderKey);

private:
    // None when this run holds the data folder's lock and listens for later starts. Otherwise
    // the status to exit with: another run holds the folder and was asked to show its strip,
    // or the folder cannot be locked and no run answered, which the log says.
    std::optional<int> claimSingleInstance(const std::filesystem::path& dataFolder);
    // Whether the run that holds the lock took the request.
    static bool askRunningToReopen(const QString& name);
    void installSignalHandlers();
    void handleSignal();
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
    std::optional<InstanceLock> instanceLock_;
    QLocalServer instanceServer_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    platform::Observable::Subscription readySubscription_;
    bool hasReportedReady_ = false;
    int exitStatus_ = 0;
};

}  // namespace lumora
