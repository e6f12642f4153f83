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
// With --soak <s> it measures memory over a long stretch instead: it binds a session and a camera
// and arms the Lock in the strip (with --strips 2 also in a second strip, on the scenario's
// second session and another camera), lets it settle, then prints the resident memory every
// minute and its growth over the stretch. Goal: under 2 MB over ten minutes, one strip or two.
//
// Usage: LockIdleBenchmark --scenario <file.json> [--window <s>] [--settle <s>] [--paints] [--log]
//        LockIdleBenchmark --scenario <file.json> --soak <s> [--strips 1|2] [--settle <s>] [--log]
// (scripts/bench-lock and scripts/bench-lock-memory build it and run it on a virtual 1920x1080
// display.)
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

#include "AppBenchSteps.h"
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
    // Seconds of the memory run; none: the CPU run.
    std::optional<double> soak;
    int strips = 1;
};

using bench::after;
using bench::cpuSeconds;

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
    bench::waitFor("LockIdleBenchmark", std::chrono::milliseconds(100), std::move(ready), timeout,
                   what, std::move(then));
}

class Run {
public:
    explicit Run(Options options) : options_(std::move(options)) {
        qApp->installEventFilter(&paints_);
    }

    void start() {
        waitFor([this] { return findShell(); }, 60, "the strip window",
                [this] {
                    waitFor([this] { return isReady(*model_); }, 60, "the strip to be ready",
                            [this] {
                                if (options_.soak) {
                                    bindSessionAndCamera(*model_, 0, [this] { armSoakLocks(); });
                                } else {
                                    measureNothingBound();
                                }
                            });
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

    // The second strip's view model, once its window exists.
    DockViewModel* findSecondStrip() const {
        for (auto* window : QApplication::topLevelWidgets()) {
            if (auto* shell = window->findChild<ui::DockShellView*>();
                shell && &shell->viewModel() != model_) {
                return &shell->viewModel();
            }
        }
        return nullptr;
    }

    static bool isReady(DockViewModel& model) {
        return !model.launch().state().isEstablishingAfterLaunch;
    }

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
        measure("(a) nothing bound", [this] {
            bindSessionAndCamera(*model_, 0, [this] { measureSessionAndCamera(); });
        });
    }

    // Binds Capture One's open session at `sessionIndex` to the strip and gives it a camera no
    // other strip holds, then waits for that camera's live values.
    void bindSessionAndCamera(DockViewModel& model, std::size_t sessionIndex,
                              std::function<void()> then) {
        // What opening the Set popover asks for: Capture One's open sessions.
        model.sessions().startOpenSessionRefresh(true);
        waitFor(
            [&model, sessionIndex] {
                return model.sessions().state().openCaptureOneSessions.size() > sessionIndex;
            },
            30, "the open sessions",
            [this, &model, sessionIndex, then = std::move(then)] {
                model.sessions().assignSession(
                    model.sessions().state().openCaptureOneSessions[sessionIndex]);
                waitFor(
                    [&model] { return model.sessions().currentSessionAssignment().has_value(); },
                    30, "the session binding",
                    [this, &model, then] {
                        waitFor([this, &model] { return cameraToAssign(model).has_value(); }, 30,
                                "the session's camera",
                                [this, &model, then] { assignCamera(model, then); });
                    });
            });
    }

    // The camera the strip should hold: its own when no other strip holds it, else the first
    // one it could take that no other strip holds.
    std::optional<CameraDescriptor> cameraToAssign(DockViewModel& model) const {
        const auto heldElsewhere = [this, &model](const std::string& captureOneIdentifier) {
            if (&model == model_) {
                return false;
            }
            const auto primary = model_->camera().currentCameraAssignment();
            return primary && primary->captureOneIdentifier == captureOneIdentifier;
        };
        if (const auto own = model.camera().currentCameraAssignment();
            own && !heldElsewhere(own->captureOneIdentifier.value_or(""))) {
            return CameraDescriptor{.identifier = own->cameraID};
        }
        for (const auto& camera : model.camera().unassignedCameras()) {
            if (!heldElsewhere(camera.captureOneIdentifier.value_or(camera.identifier))) {
                return camera;
            }
        }
        return std::nullopt;
    }

    void assignCamera(DockViewModel& model, std::function<void()> then) {
        // In automatic slot mode the strip may have taken the camera already.
        if (const auto own = model.camera().currentCameraAssignment();
            !own || own->cameraID != cameraToAssign(model)->identifier) {
            model.cameraAssignments().assignCamera(*cameraToAssign(model));
        }
        waitFor([&model] { return hasLiveCamera(model); }, 30, "the camera to answer",
                std::move(then));
    }

    static bool hasLiveCamera(DockViewModel& model) {
        return model.camera().currentCameraStatus() == CameraSlotStatus::active &&
               model.camera().state().liveSettings.iso != "-";
    }

    void measureSessionAndCamera() {
        measure("(b) session and camera, Lock off", [this] { armLock(); });
    }

    void armLock(DockViewModel& model, std::function<void()> then) {
        bench::armLock(
            "LockIdleBenchmark", model, 30,
            &model == model_ ? "the Lock in the first strip" : "the Lock in the second strip",
            std::move(then));
    }

    void armLock() {
        armLock(*model_,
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

    // ---- The memory run

    // The Lock goes on once every strip holds its own camera: a camera moving between strips
    // takes the Lock's target with it.
    void armSoakLocks() {
        if (options_.strips < 2) {
            armLock(*model_, [this] { soak(); });
            return;
        }
        // The second-window setting, as the preferences switch it on.
        model_->sessions().setSessionWorkflowMode(SessionWorkflowMode::multi);
        waitFor(
            [this] {
                second_ = findSecondStrip();
                return second_ && isReady(*second_);
            },
            60, "the second strip",
            [this] {
                bindSessionAndCamera(*second_, 1, [this] {
                    // Binding the second session may have taken the first strip's camera.
                    waitFor([this] { return cameraToAssign(*model_).has_value(); }, 30,
                            "the first strip's camera",
                            [this] {
                                assignCamera(*model_, [this] {
                                    armLock(*model_,
                                            [this] { armLock(*second_, [this] { soak(); }); });
                                });
                            });
                });
            });
    }

    void soak() {
        after(options_.settle, [this] {
            const double startRss = residentMegabytes();
            const auto started = Clock::now();
            std::printf("Lock armed in %d strip%s; rss at start %7.1f MB\n", options_.strips,
                        options_.strips > 1 ? "s" : "", startRss);
            std::fflush(stdout);
            sampleSoak(startRss, started);
        });
    }

    void sampleSoak(double startRss, Clock::time_point started) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        const double left = *options_.soak - elapsed;
        after(std::min(60.0, std::max(left, 0.0)), [=, this] {
            const double minutes =
                std::chrono::duration<double>(Clock::now() - started).count() / 60;
            const double rss = residentMegabytes();
            const bool done = minutes * 60 >= *options_.soak - 0.5;
            std::printf("%s %5.1f min  rss %7.1f MB  (%+.2f MB since start)\n",
                        done ? "end" : "   ", minutes, rss, rss - startRss);
            if (done) {
                std::printf("growth %+.2f MB over %.1f min, %+.3f MB a minute; Lock %s\n",
                            rss - startRss, minutes, (rss - startRss) / minutes,
                            locksArmed().c_str());
            }
            std::fflush(stdout);
            if (done) {
                finish();
            } else {
                sampleSoak(startRss, started);
            }
        });
    }

    std::string locksArmed() const {
        const auto armed = [](DockViewModel& model) {
            return model.lock().isLockEnabledForCurrentSet() && hasLiveCamera(model)
                       ? std::string("armed")
                       : std::string("NOT armed or no live camera");
        };
        return second_ ? "strip 1 " + armed(*model_) + ", strip 2 " + armed(*second_)
                       : armed(*model_);
    }

    static void finish() {
        // As the session's end or `kill -TERM` would quit it.
        ::kill(::getpid(), SIGTERM);
    }

    Options options_;
    PaintCounter paints_;
    ui::DockShellView* shell_ = nullptr;
    DockViewModel* model_ = nullptr;
    DockViewModel* second_ = nullptr;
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
        } else if (argument == "--soak" && hasValue) {
            options.soak = std::strtod(argv[++index], nullptr);
        } else if (argument == "--strips" && hasValue) {
            options.strips = std::atoi(argv[++index]);
        } else {
            return std::nullopt;
        }
    }
    if (options.scenario.empty() || options.window <= 0 || options.settle < 0 ||
        (options.soak && *options.soak <= 0) || options.strips < 1 || options.strips > 2 ||
        (options.strips > 1 && !options.soak)) {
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
                     "[--settle <s>] [--paints] [--log]\n"
                     "       LockIdleBenchmark --scenario <file.json> --soak <s> "
                     "[--strips 1|2] [--settle <s>] [--log]\n");
        return 2;
    }
    const auto work = prepareWorkFolder(*options);
    log::setEchoToStandardOutput(options->echoLog);

    setenv("QT_QPA_PLATFORM", "xcb", 0);
    int exitStatus = 0;
    {
        QApplication application(argc, argv);
        QtApplicationShell::describeApplication();

        if (options->soak) {
            std::printf("Lumora memory with the Lock armed, %.0f s after %.0f s settling\n",
                        *options->soak, options->settle);
        } else {
            std::printf(
                "Lumora idle CPU, %.0f s windows after %.0f s settling (one core = 100 %%)\n",
                options->window, options->settle);
        }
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
