// A capture with the Lock armed in sessions of 0, 1,000 and 5,000 captures, side by side in one
// run: for each size the benchmark starts Lumora again (as main() does, on the display it is
// given, with empty data folders and a simulator scenario whose session holds that many
// captures), binds the session and its camera, arms the Lock and fires the camera from the
// scenario file a few times, as the photographer's shutter button does. It reports how long
// Lumora takes to start (from the process's start until the strip is ready), the time from each
// shutter press (the moment Capture One's hook reports the capture) to the Lock's verdict
// ("Lock verified on last capture"), the strip's longest stall from each press to its verdict
// (the longest its event loop did not turn, measured by a 5 ms timer), the strip's thread's CPU
// over that time, and the process's CPU over the captures. Goals, the largest session against the
// empty one: the verdict's delay and the longest stall within 1.3x, the start within 1.5x.
//
// Usage: SessionCaptureBenchmark [--sizes 0,1000,5000] [--captures <n>] [--interval <s>] [--log]
// (run it on a virtual display: xvfb-run -a -s "-screen 0 1920x1080x24" ...)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AppBenchSteps.h"
#include "app/qt/QtApplicationShell.h"
#include "camera/settings/CaptureDonePayload.h"
#include "platform/Log.h"
#include "ui/shell/DockShellView.h"
#include "workspace/DockViewModel.h"

using namespace lumora;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr const char* cameraIdentifier = "Canon EOS R5 (0120)";
constexpr const char* verdict = "Lock verified on last capture";

struct Options {
    std::vector<int> sizes = {0, 1000, 5000};
    int captures = 5;
    // Seconds between two presses.
    double interval = 3;
    bool echoLog = false;
    // The size this process measures; none: the driver that runs one process per size.
    std::optional<int> size;
};

// One size's figures, as its process prints them.
struct Figures {
    int size = 0;
    double start = 0;
    double verdictMedian = 0;
    double verdictWorst = 0;
    // The longest stall around each capture: their median and the worst.
    double stallMedian = 0;
    double stallWorst = 0;
    // The strip's thread's CPU from a press to its verdict, milliseconds.
    double mainThreadMedian = 0;
    double cpu = 0;
};

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using bench::after;
using bench::cpuSeconds;

// Waits until `ready` holds (checked every 50 ms, at most `timeout` seconds), then runs `then`.
void waitFor(std::function<bool()> ready, double timeout, const char* what,
             std::function<void()> then) {
    bench::waitFor("SessionCaptureBenchmark", std::chrono::milliseconds(50), std::move(ready),
                   timeout, what, std::move(then));
}

// The scenario: one session named after the body it shoots with, holding `size` captures, and
// the body with its shutter count.
std::string scenarioText(int size, int shutterCount) {
    nlohmann::json images = nlohmann::json::array();
    for (int index = 1; index <= size; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "Shoot_%04d.CR3", index);
        images.push_back(name);
    }
    const nlohmann::json scenario = {{"sessions",
                                      {{{"name", "Shoot"},
                                        {"folder", "Shoot"},
                                        {"camera", cameraIdentifier},
                                        {"images", images}}}},
                                     {"cameras",
                                      {{{"identifier", cameraIdentifier},
                                        {"name", "Canon EOS R5"},
                                        {"serial", "0120"},
                                        {"battery", "80%"},
                                        {"iso", "100"},
                                        {"shutter", "1/125"},
                                        {"aperture", "8"},
                                        {"availableISO", {"100", "200", "400", "800"}},
                                        {"availableShutterSpeeds", {"1/60", "1/125", "1/250"}},
                                        {"availableApertures", {"4", "5.6", "8", "11"}},
                                        {"captures", shutterCount}}}}};
    return scenario.dump();
}

// Measures the longest time the main loop did not turn, while on.
class StallWatch {
public:
    StallWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = SteadyClock::now();
            longest_ = std::max(longest_, std::chrono::duration<double>(now - last_).count());
            last_ = now;
        });
    }
    void start() {
        longest_ = 0;
        last_ = SteadyClock::now();
        timer_.start();
    }
    double stop() {
        timer_.stop();
        return longest_;
    }

private:
    QTimer timer_;
    SteadyClock::time_point last_;
    double longest_ = 0;
};

class Run {
public:
    Run(Options options, std::filesystem::path work, SteadyClock::time_point processStart)
        : options_(std::move(options)), work_(std::move(work)), processStart_(processStart) {}

    void start() {
        waitFor([this] { return findModel(); }, 120, "the strip window",
                [this] {
                    waitFor([this] { return !model_->launch().state().isEstablishingAfterLaunch; },
                            120, "the strip to be ready",
                            [this] {
                                figures_.start = std::chrono::duration<double>(SteadyClock::now() -
                                                                               processStart_)
                                                     .count();
                                bindSession();
                            });
                });
    }

private:
    bool findModel() {
        for (auto* window : QApplication::topLevelWidgets()) {
            if (auto* shell = window->findChild<ui::DockShellView*>()) {
                model_ = &shell->viewModel();
                return true;
            }
        }
        return false;
    }

    void bindSession() {
        auto& model = *model_;
        model.sessions().startOpenSessionRefresh(true);
        waitFor([&model] { return !model.sessions().state().openCaptureOneSessions.empty(); }, 60,
                "the open session",
                [this, &model] {
                    model.sessions().assignSession(
                        model.sessions().state().openCaptureOneSessions.front());
                    waitFor([&model] { return hasLiveCamera(model) || canAssign(model); }, 60,
                            "the session's camera", [this] { assignCamera(); });
                });
    }

    static bool canAssign(DockViewModel& model) {
        return !model.camera().unassignedCameras().empty();
    }

    static bool hasLiveCamera(DockViewModel& model) {
        return model.camera().currentCameraStatus() == CameraSlotStatus::active &&
               model.camera().state().liveSettings.iso != "-";
    }

    void assignCamera() {
        auto& model = *model_;
        if (!model.camera().currentCameraAssignment() && canAssign(model)) {
            model.cameraAssignments().assignCamera(model.camera().unassignedCameras().front());
        }
        waitFor([&model] { return hasLiveCamera(model); }, 60, "the camera to answer",
                [this] { armLock(); });
    }

    void armLock() {
        bench::armLock("SessionCaptureBenchmark", *model_, 60, "the Lock", [this] {
            verdicts_ = model_->changes().subscribe([this] { noteStatus(); });
            after(3, [this] {
                cpuBefore_ = cpuSeconds();
                capturesStarted_ = SteadyClock::now();
                capture();
            });
        });
    }

    void noteStatus() {
        const auto& state = model_->state();
        if (state.statusStamp.serial == seenSerial_) {
            return;
        }
        seenSerial_ = state.statusStamp.serial;
        if (state.statusMessage == verdict && waitingForVerdict_) {
            waitingForVerdict_ = false;
            verdictAt_ = wallSeconds();
        }
    }

    void capture() {
        ++shutterCount_;
        waitingForVerdict_ = true;
        verdictAt_.reset();
        // The shutter is the scenario's: writing its long file is the benchmark's work, not the
        // strip's, and comes before the watch.
        std::ofstream(work_ / "scenario.json", std::ios::trunc)
            << scenarioText(options_.size.value_or(0), shutterCount_);
        stalls_.start();
        const double mainBefore = cpuSeconds(RUSAGE_THREAD);
        const auto payloadFile = work_ / "data/Lumora/captureDonePayload.json";
        waitFor(
            [this, payloadFile] {
                const auto payload = readCaptureDonePayload(payloadFile);
                return verdictAt_ && payload && payload->finishedAt &&
                       payload->rawFilePath.find(captureName()) != std::string::npos;
            },
            30, "the Lock's verdict",
            [this, payloadFile, mainBefore] {
                const auto payload = readCaptureDonePayload(payloadFile);
                delays_.push_back(*verdictAt_ - *payload->finishedAt);
                stallsByCapture_.push_back(stalls_.stop());
                mainThread_.push_back(1000 * (cpuSeconds(RUSAGE_THREAD) - mainBefore));
                if (static_cast<int>(delays_.size()) < options_.captures) {
                    after(options_.interval, [this] { capture(); });
                } else {
                    after(0.5, [this] { report(); });
                }
            });
    }

    // The file name of the latest press: the session's numbering goes on after its captures.
    std::string captureName() const {
        char name[32];
        std::snprintf(name, sizeof name, "Capture_%04d", shutterCount_);
        return name;
    }

    static std::pair<double, double> medianAndWorst(std::vector<double> values) {
        std::ranges::sort(values);
        return {values[values.size() / 2], values.back()};
    }

    void report() {
        const double wall =
            std::chrono::duration<double>(SteadyClock::now() - capturesStarted_).count();
        figures_.cpu = 100 * (cpuSeconds() - cpuBefore_) / wall;
        std::tie(figures_.verdictMedian, figures_.verdictWorst) = medianAndWorst(delays_);
        std::tie(figures_.stallMedian, figures_.stallWorst) = medianAndWorst(stallsByCapture_);
        figures_.mainThreadMedian = medianAndWorst(mainThread_).first;
        std::printf("RESULT %d %.3f %.3f %.3f %.3f %.3f %.2f %.1f\n", options_.size.value_or(0),
                    figures_.start, figures_.verdictMedian, figures_.verdictWorst,
                    figures_.stallMedian, figures_.stallWorst, figures_.mainThreadMedian,
                    figures_.cpu);
        std::fflush(stdout);
        ::kill(::getpid(), SIGTERM);
    }

    Options options_;
    std::filesystem::path work_;
    SteadyClock::time_point processStart_;
    DockViewModel* model_ = nullptr;
    platform::Observable::Subscription verdicts_;
    std::uint64_t seenSerial_ = 0;
    bool waitingForVerdict_ = false;
    std::optional<double> verdictAt_;
    int shutterCount_ = 0;
    std::vector<double> delays_;
    std::vector<double> stallsByCapture_;
    std::vector<double> mainThread_;
    StallWatch stalls_;
    double cpuBefore_ = 0;
    SteadyClock::time_point capturesStarted_;
    Figures figures_;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--sizes" && hasValue) {
            options.sizes.clear();
            std::stringstream list(argv[++index]);
            for (std::string item; std::getline(list, item, ',');) {
                options.sizes.push_back(std::atoi(item.c_str()));
            }
        } else if (argument == "--captures" && hasValue) {
            options.captures = std::atoi(argv[++index]);
        } else if (argument == "--interval" && hasValue) {
            options.interval = std::strtod(argv[++index], nullptr);
        } else if (argument == "--log") {
            options.echoLog = true;
        } else if (argument == "--size" && hasValue) {
            options.size = std::atoi(argv[++index]);
        } else {
            return std::nullopt;
        }
    }
    if (options.sizes.empty() || options.captures < 1 || options.interval < 0) {
        return std::nullopt;
    }
    return options;
}

// Empty data, configuration and cache folders, the welcome guide counted as done, and the
// scenario; its session folder is made in the work folder.
std::filesystem::path prepareWorkFolder(int size) {
    char pattern[] = "/tmp/lumora-capture-bench-XXXXXX";
    const std::filesystem::path work = ::mkdtemp(pattern);
    for (const char* name : {"data", "config/Lumora", "cache", "runtime"}) {
        std::filesystem::create_directories(work / name);
    }
    std::filesystem::permissions(work / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(work / "config/Lumora/defaults.json")
        << R"({"Lumora.HasCompletedWelcomeV1": true})";
    // The session's captures are on disk before Capture One opens it, as they are after a
    // day's shoot.
    std::filesystem::create_directories(work / "Shoot/Capture");
    for (int index = 1; index <= size; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "Shoot_%04d.CR3", index);
        std::ofstream(work / "Shoot/Capture" / name, std::ios::binary) << std::string(4096, 'R');
    }
    std::ofstream(work / "scenario.json") << scenarioText(size, 0);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (work / "runtime").c_str(), 1);
    setenv("LUMORA_SIM_SCENARIO", (work / "scenario.json").c_str(), 1);
    std::filesystem::current_path(work);
    return work;
}

// One size in a process of its own, so that each starts as the application does.
int measureOneSize(const Options& options, int argc, char** argv) {
    const auto work = prepareWorkFolder(*options.size);
    log::setEchoToStandardOutput(options.echoLog);
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    // The session's files were written before: the start is Lumora's own.
    const auto started = SteadyClock::now();
    int exitStatus = 0;
    {
        QApplication application(argc, argv);
        QtApplicationShell::describeApplication();
        QtApplicationShell shell({});
        Run run(options, work, started);
        QTimer::singleShot(0, qApp, [&run] { run.start(); });
        exitStatus = shell.run();
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return exitStatus;
}

std::optional<Figures> runSize(const Options& options, int size) {
    std::string command = "'/proc/" + std::to_string(::getpid()) + "/exe' --size " +
                          std::to_string(size) + " --captures " + std::to_string(options.captures) +
                          " --interval " + std::to_string(options.interval) +
                          (options.echoLog ? " --log" : "");
    FILE* child = ::popen(command.c_str(), "r");
    if (child == nullptr) {
        return std::nullopt;
    }
    std::optional<Figures> figures;
    char line[1024];
    while (std::fgets(line, sizeof line, child) != nullptr) {
        Figures read;
        if (std::sscanf(line, "RESULT %d %lf %lf %lf %lf %lf %lf %lf", &read.size, &read.start,
                        &read.verdictMedian, &read.verdictWorst, &read.stallMedian,
                        &read.stallWorst, &read.mainThreadMedian, &read.cpu) == 8) {
            figures = read;
        } else if (options.echoLog) {
            std::fputs(line, stdout);
        }
    }
    ::pclose(child);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "Usage: SessionCaptureBenchmark [--sizes 0,1000,5000] [--captures <n>] "
                     "[--interval <s>] [--log]\n");
        return 2;
    }
    if (options->size) {
        return measureOneSize(*options, argc, argv);
    }
    std::printf("A capture with the Lock armed, %d captures %.1f s apart per session size\n",
                options->captures, options->interval);
    std::vector<Figures> all;
    for (const int size : options->sizes) {
        const auto figures = runSize(*options, size);
        if (!figures) {
            std::fprintf(stderr, "SessionCaptureBenchmark: the run of %d captures failed\n", size);
            return 1;
        }
        all.push_back(*figures);
    }
    std::printf("%-34s", "captures in the session");
    for (const auto& figures : all) {
        std::printf("%12d", figures.size);
    }
    std::printf("%14s\n", "last/first");
    const auto row = [&all](const char* label, double Figures::*field, const char* unit) {
        std::printf("%-34s", label);
        for (const auto& figures : all) {
            std::printf("%10.3f %s", figures.*field, unit);
        }
        const double first = all.front().*field;
        std::printf("%13.2fx\n", first > 0 ? all.back().*field / first : 0.0);
    };
    row("start until the strip is ready", &Figures::start, "s");
    row("shutter to verdict, median", &Figures::verdictMedian, "s");
    row("shutter to verdict, worst", &Figures::verdictWorst, "s");
    row("longest stall per capture, median", &Figures::stallMedian, "s");
    row("longest stall per capture, worst", &Figures::stallWorst, "s");
    row("strip's thread CPU per capture", &Figures::mainThreadMedian, "ms");
    row("cpu while capturing (% of a core)", &Figures::cpu, "%");
    std::fflush(stdout);
    return 0;
}
