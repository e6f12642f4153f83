// The running application's CPU while it sits idle in the states a photographer leaves it in:
// nothing bound; session and camera bound, Lock off; Lock armed in the strip; the same with the
// camera value popover open; Lock armed in the upright sidebar. It starts Lumora as main() does
// (on the display it is given, with empty data folders and a simulator scenario), drives it
// through the view model's own operations and, after a settle period in each state, measures
// the process's CPU (all threads) as a percentage of one core over a window of the real event
// loop, with the main thread's share, the repaints and view model changes per second, and the
// resident memory. Goals on an idle machine: (a) 0 %, (b) at most 1.5 %, (c), (d) and (e) at
// most 5 %; the RSS of (e) at most 10 MB above (c).
//
// Usage: LockIdleBenchmark --scenario <file.json> [--window <s>] [--settle <s>] [--paints] [--log]
// (scripts/bench-lock builds it and runs it on a virtual 1920x1080 display.)
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/QtApplicationShell.h"
#include "platform/Log.h"
#include "ui/camera/CameraSettingsRegionView.h"
#include "ui/camera/FieldCell.h"
#include "ui/kit/Popover.h"
#include "ui/shell/DockShellView.h"
#include "workspace/DockViewModel.h"

using namespace lumora;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string scenario;
    double window = 30;
    double settle = 6;
    bool paintsByClass = false;
    // Lumora's own log lines on standard output.
    bool echoLog = false;
};

double seconds(const timeval& value) {
    return static_cast<double>(value.tv_sec) + static_cast<double>(value.tv_usec) / 1e6;
}

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0;
}

// Counts every paint event the application delivers, by widget class.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++total;
            ++byClass[watched->metaObject()->className()];
        }
        return false;
    }
    void reset() {
        total = 0;
        byClass.clear();
    }
    long total = 0;
    std::map<std::string, long> byClass;
};

// One step of the run: waits until `ready` holds (checked every 100 ms, at most `timeout`
// seconds), then runs `then`.
void waitFor(std::function<bool()> ready, double timeout, const char* what,
             std::function<void()> then) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
    auto* timer = new QTimer(qApp);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (ready()) {
            timer->stop();
            timer->deleteLater();
            then();
        } else if (Clock::now() > deadline) {
            std::fprintf(stderr, "LockIdleBenchmark: timed out waiting for %s\n", what);
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    timer->start();
}

void after(double delay, std::function<void()> then) {
    QTimer::singleShot(static_cast<int>(delay * 1000), qApp, std::move(then));
}

class Run {
public:
    explicit Run(Options options) : options_(std::move(options)) {
        qApp->installEventFilter(&paints_);
    }

    void start() {
        waitFor([this] { return findShell(); }, 60, "the strip window",
                [this] {
                    waitFor([this] { return isReady(); }, 60, "the strip to be ready",
                            [this] { measureNothingBound(); });
                });
    }

private:
    bool findShell() {
        for (auto* window : QApplication::topLevelWidgets()) {
            if (auto* shell = window->findChild<ui::DockShellView*>()) {
                shell_ = shell;
                model_ = &shell->viewModel();
                return true;
            }
        }
        return false;
    }

    bool isReady() const { return !model_->launch().state().isEstablishingAfterLaunch; }

    void measure(const char* label, std::function<void()> then) {
        after(options_.settle, [this, label, then = std::move(then)] {
            paints_.reset();
            const auto changesBefore = model_->changes().changeCount();
            const double cpuBefore = cpuSeconds(RUSAGE_SELF);
            const double mainBefore = cpuSeconds(RUSAGE_THREAD);
            const auto started = Clock::now();
            after(options_.window, [=, this] {
                const double wall = std::chrono::duration<double>(Clock::now() - started).count();
                const double cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
                const double mainThread = cpuSeconds(RUSAGE_THREAD) - mainBefore;
                const double changes =
                    static_cast<double>(model_->changes().changeCount() - changesBefore);
                const double rss = residentMegabytes();
                if (std::string(label).starts_with("(c)")) {
                    stripLockRss_ = rss;
                }
                std::printf(
                    "%-44s cpu %6.2f %% of one core (main thread %6.2f %%)  paints %7.1f/s  "
                    "changes %6.1f/s  rss %7.1f MB",
                    label, 100 * cpu / wall, 100 * mainThread / wall,
                    static_cast<double>(paints_.total) / wall, changes / wall, rss);
                if (std::string(label).starts_with("(e)") && stripLockRss_) {
                    std::printf("  (%+.1f MB over (c))", rss - *stripLockRss_);
                }
                std::printf("\n");
                if (options_.paintsByClass) {
                    std::vector<std::pair<long, std::string>> ranked;
                    for (const auto& [name, count] : paints_.byClass) {
                        ranked.emplace_back(count, name);
                    }
                    std::ranges::sort(ranked, std::greater{});
                    for (std::size_t index = 0; index < ranked.size() && index < 8; ++index) {
                        std::printf("    %-40s %7.1f paints/s\n", ranked[index].second.c_str(),
                                    static_cast<double>(ranked[index].first) / wall);
                    }
                }
                std::fflush(stdout);
                then();
            });
        });
    }

    void measureNothingBound() {
        measure("(a) nothing bound", [this] { bindSessionAndCamera(); });
    }

    void bindSessionAndCamera() {
        // What opening the Set popover asks for: Capture One's open sessions.
        model_->sessions().startOpenSessionRefresh(true);
        waitFor([this] { return !model_->sessions().state().openCaptureOneSessions.empty(); }, 30,
                "the open sessions", [this] { bindSession(); });
    }

    void bindSession() {
        model_->sessions().assignSession(model_->sessions().state().openCaptureOneSessions.front());
        waitFor([this] { return model_->sessions().currentSessionAssignment().has_value(); }, 30,
                "the session binding",
                [this] {
                    waitFor(
                        [this] {
                            return model_->camera().currentCameraAssignment().has_value() ||
                                   !model_->camera().unassignedCameras().empty();
                        },
                        30, "the session's camera", [this] { assignCamera(); });
                });
    }

    void assignCamera() {
        // In automatic slot mode the strip may have taken the camera already.
        if (!model_->camera().currentCameraAssignment()) {
            model_->cameraAssignments().assignCamera(model_->camera().unassignedCameras().front());
        }
        waitFor([this] { return hasLiveCamera(); }, 30, "the camera to answer",
                [this] { measureSessionAndCamera(); });
    }

    bool hasLiveCamera() const {
        return model_->camera().currentCameraStatus() == CameraSlotStatus::active &&
               model_->camera().state().liveSettings.iso != "-";
    }

    void measureSessionAndCamera() {
        measure("(b) session and camera, Lock off", [this] { armLock(); });
    }

    void armLock() {
        model_->cameraSettings().toggleCameraLock();
        waitFor([this] { return model_->lock().isLockEnabledForCurrentSet(); }, 30, "the Lock",
                [this] { measure("(c) Lock armed, strip", [this] { openValuePopover(); }); });
    }

    ui::FieldCell* stripIsoCell() const {
        for (auto* region : shell_->findChildren<ui::CameraSettingsRegionView*>()) {
            if (region->layoutKind() == CameraSettingsRegionLayout::horizontal) {
                return region->cells()[0];
            }
        }
        return nullptr;
    }

    void openValuePopover() {
        auto* cell = stripIsoCell();
        if (cell == nullptr) {
            std::fprintf(stderr, "LockIdleBenchmark: no ISO cell in the strip\n");
            std::_Exit(1);
        }
        // The cell's own operation: what a press runs.
        cell->click();
        waitFor([cell] { return cell->popover().isPresented(); }, 10, "the value popover",
                [this] {
                    measure("(e) Lock armed, strip, value popover open",
                            [this] { closeValuePopover(); });
                });
    }

    void closeValuePopover() {
        auto* cell = stripIsoCell();
        cell->click();
        waitFor([cell] { return !cell->popover().isPresented(); }, 10, "the value popover to close",
                [this] { switchToSidebar(); });
    }

    void switchToSidebar() {
        model_->preferences().setDockEdge(DockEdge::left);
        waitFor([this] { return shell_->height() > shell_->width(); }, 30, "the sidebar",
                [this] { measure("(d) Lock armed, sidebar", [] { finish(); }); });
    }

    static void finish() {
        // As the session's end or `kill -TERM` would quit it.
        ::kill(::getpid(), SIGTERM);
    }

    Options options_;
    PaintCounter paints_;
    ui::DockShellView* shell_ = nullptr;
    DockViewModel* model_ = nullptr;
    std::optional<double> stripLockRss_;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--scenario" && hasValue) {
            options.scenario = argv[++index];
        } else if (argument == "--window" && hasValue) {
            options.window = std::strtod(argv[++index], nullptr);
        } else if (argument == "--settle" && hasValue) {
            options.settle = std::strtod(argv[++index], nullptr);
        } else if (argument == "--paints") {
            options.paintsByClass = true;
        } else if (argument == "--log") {
            options.echoLog = true;
        } else {
            return std::nullopt;
        }
    }
    if (options.scenario.empty() || options.window <= 0 || options.settle < 0) {
        return std::nullopt;
    }
    return options;
}

// Empty data, configuration and cache folders, the welcome guide counted as done, and the
// simulator scenario; relative session folders of the scenario are made in the work folder.
std::filesystem::path prepareWorkFolder(const Options& options) {
    char pattern[] = "/tmp/lumora-lock-bench-XXXXXX";
    const std::filesystem::path work = ::mkdtemp(pattern);
    const auto scenario = std::filesystem::absolute(options.scenario);
    for (const char* name : {"data", "config/Lumora", "cache", "runtime"}) {
        std::filesystem::create_directories(work / name);
    }
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(work / "config/Lumora/defaults.json")
        << R"({"Lumora.HasCompletedWelcomeV1": true})";
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    setenv("LUMORA_SIM_SCENARIO", scenario.c_str(), 1);
    std::filesystem::current_path(work);
    return work;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "Usage: LockIdleBenchmark --scenario <file.json> [--window <s>] "
                     "[--settle <s>] [--paints] [--log]\n");
        return 2;
    }
    const auto work = prepareWorkFolder(*options);
    log::setEchoToStandardOutput(options->echoLog);

    setenv("QT_QPA_PLATFORM", "xcb", 0);
    int exitStatus = 0;
    {
        QApplication application(argc, argv);
        QtApplicationShell::describeApplication();

        std::printf("Lumora idle CPU, %.0f s windows after %.0f s settling (one core = 100 %%)\n",
                    options->window, options->settle);
        std::fflush(stdout);
        QtApplicationShell shell({});
        Run run(*options);
        QTimer::singleShot(0, qApp, [&run] { run.start(); });
        exitStatus = shell.run();
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return exitStatus;
}
