// The session scan of a generated session of 100,000 files (counts, selects, byte size and
// both trees) against `find <root> -type f -printf '%s\n'`, which lists and sizes every file
// once. Goal: at most 1.3.
#include <cstdio>

#include "BenchTrees.h"
#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "folders/FolderScanner.h"
#include "folders/SessionFolderScan.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "platform/linux/LinuxWorkspace.h"
#include "sim/SimulatedCaptureOne.h"

using namespace lumora;

int main() {
    log::setEchoToStandardOutput(false);
    bench::ScratchFolder scratch;
    const auto session = scratch.path() / "Shoot";
    // 60 shots of 1,000 files in Capture, 40 folders of 1,000 in Output: raw, JPEG, sidecars.
    const char* kinds[] = {"CR3", "JPG", "xmp", "IIQ"};
    int written = 0;
    for (const auto& [side, folders] : {std::pair{"Capture", 60}, std::pair{"Output", 40}}) {
        for (int folder = 0; folder < folders; ++folder) {
            const auto shot = session / side / ("Shot " + std::to_string(folder));
            std::filesystem::create_directories(shot);
            for (int file = 0; file < 1000; ++file) {
                bench::writeBytes(shot / ("IMG_" + std::to_string(file) + "." + kinds[file % 4]),
                                  1 + file % 7);
                ++written;
            }
        }
    }
    std::filesystem::create_directories(session / "Selects");

    platform::SystemClock clock;
    platform::BoundedProcessRunner processes;
    platform::LinuxWorkspace workspace(processes);
    sim::SimulatedCaptureOne captureOne(clock);
    ScriptRunnerState runner(captureOne, clock);
    AlwaysAllowedAutomationPermission permission;
    CaptureOneService service(CaptureOneServiceContext{.runner = runner,
                                                       .workspace = workspace,
                                                       .processRunner = processes,
                                                       .automationPermission = permission});
    const FolderScanner scanner;
    FolderRefreshSnapshot snapshot;
    snapshot.allowsRemovableVolumeAccess = true;
    const CaptureOneDocumentFolders folders{.sessionName = "Shoot",
                                            .documentFolderPath = session.string(),
                                            .capturePath = (session / "Capture").string(),
                                            .selectsPath = (session / "Selects").string(),
                                            .outputPath = (session / "Output").string()};
    // The catalogue snapshot stands in for Capture One: the figure is the disk work.
    const LocalSessionFolderSnapshot catalogue{.folders = folders};

    int counted = 0;
    auto scan = [&] {
        const auto result =
            buildFolderRefreshResult(folders, scanner, service.sessions(), snapshot, catalogue);
        counted = result.summary.capture.imageCount + result.summary.output.imageCount;
    };
    const std::string find = "find '" + session.string() + "' -type f -printf '%s\\n'";
    // Warm the page cache for both, then measure each five times.
    scan();
    bench::runShell(find);
    const double baseline = bench::fastestSeconds(5, [&] { bench::runShell(find); });
    const double scanned = bench::fastestSeconds(5, scan);
    std::printf("session scan of %d files (%d images counted): %.1f ms\n", written, counted,
                scanned * 1000);
    std::printf("baseline find -type f -printf '%%s\\n': %.1f ms\n", baseline * 1000);
    std::printf("ratio %.2f (goal at most 1.3)\n", scanned / baseline);
    return 0;
}
