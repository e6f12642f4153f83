#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/qt/QtApplicationShell.h"
#include "sim/camera/SimulatedScenario.h"
#include "support/TemporaryDirectory.h"
#include "ui/shell/DockShellView.h"
#include "workspace/DockViewModel.h"

namespace lumora::testing {
namespace {

// The application as main() runs it, in empty data folders, its strips in the second-window
// mode, on a scenario with two sessions.
class TwoStripRun {
public:
    TwoStripRun() {
        for (const char* name : {"data/Lumora", "config/Lumora", "cache", "runtime"}) {
            std::filesystem::create_directories(work_ / name);
        }
        std::filesystem::permissions(work_ / "runtime", std::filesystem::perms::owner_all);
        std::ofstream(work_ / "config/Lumora/defaults.json")
            << R"({"Lumora.HasCompletedWelcomeV1": true})";
        std::ofstream(work_ / "data/Lumora/settings.json") << R"({"sessionWorkflowMode": "multi"})";
        std::ofstream(work_ / "scenario.json")
            << R"({"sessions": [{"name": "Shoot A", "folder": ")" << (work_ / "Shoot A").string()
            << R"("}, {"name": "Shoot B", "folder": ")" << (work_ / "Shoot B").string()
            << R"("}], "cameras": []})";
        set("XDG_DATA_HOME", work_ / "data");
        set("XDG_CONFIG_HOME", work_ / "config");
        set("XDG_CACHE_HOME", work_ / "cache");
        set("XDG_RUNTIME_DIR", work_ / "runtime");
        set(sim::simulatedScenarioVariable, work_ / "scenario.json");
    }
    ~TwoStripRun() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // Each strip's list of Capture One's open sessions, once both strips have read it; empty
    // when the strips did not get there within a minute.
    std::vector<std::vector<std::string>> sessionListsOfBothStrips() {
        QtApplicationShell::describeApplication();
        QtApplicationShell shell({});
        std::map<DockViewModel*, std::vector<std::string>> lists;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            std::vector<DockViewModel*> strips;
            for (auto* window : QApplication::topLevelWidgets()) {
                if (auto* view = window->findChild<ui::DockShellView*>()) {
                    strips.push_back(&view->viewModel());
                }
            }
            for (auto* strip : strips) {
                if (strip->launch().state().isEstablishingAfterLaunch) {
                    continue;
                }
                const auto& open = strip->sessions().state().openCaptureOneSessions;
                if (!lists.contains(strip)) {
                    // What opening the strip's Set popover asks for.
                    strip->sessions().startOpenSessionRefresh(true);
                    lists[strip] = {};
                } else if (lists[strip].empty() && !open.empty()) {
                    for (const auto& session : open) {
                        lists[strip].push_back(session.sessionName);
                    }
                }
            }
            // exit(), not quit(): quit() closes the strips as a user would, and without a tray
            // closing a strip asks whether to save a preset first.
            if (lists.size() == 2 && std::ranges::none_of(lists, [](const auto& entry) {
                    return entry.second.empty();
                })) {
                QCoreApplication::exit(0);
            }
        });
        poll.start();
        QTimer::singleShot(60000, [] { QCoreApplication::exit(0); });
        shell.run();
        std::vector<std::vector<std::string>> result;
        for (const auto& [strip, names] : lists) {
            if (!names.empty()) {
                result.push_back(names);
            }
        }
        return result;
    }

private:
    void set(const std::string& name, const std::filesystem::path& value) {
        const char* previous = std::getenv(name.c_str());
        saved_.emplace(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    TemporaryDirectory work_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Both strips work on the one simulated Capture One: its scenario is applied once for the
// process, so neither strip lists a session twice.
TEST(QtApplicationShellTest, TwoStripsOnOneScenarioListEachSessionOnce) {
    TwoStripRun run;
    const auto lists = run.sessionListsOfBothStrips();
    ASSERT_EQ(lists.size(), 2u) << "both strips read Capture One's open sessions";
    for (const auto& names : lists) {
        EXPECT_EQ(names, (std::vector<std::string>{"Shoot A", "Shoot B"}));
    }
}

}  // namespace
}  // namespace lumora::testing
