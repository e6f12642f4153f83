// The compare of two trees of 50,000 small files each, with some files missing, extra or of
// another size, against `diff -rq`. Goal: at most 1.5.
#include <cstdio>

#include "BenchTrees.h"
#include "folders/FolderScanner.h"

using namespace lumora;

int main() {
    bench::ScratchFolder scratch;
    const auto capture = scratch.path() / "Capture";
    const auto output = scratch.path() / "Output";
    // 50 folders of 1,000 files per side; every 97th file is missing from the output, every
    // 89th has another size there, and every 101st output file has no capture twin.
    for (int folder = 0; folder < 50; ++folder) {
        const auto name = "Day " + std::to_string(folder);
        std::filesystem::create_directories(capture / name);
        std::filesystem::create_directories(output / name);
        for (int file = 0; file < 1000; ++file) {
            const auto stem = "IMG_" + std::to_string(folder * 1000 + file);
            const auto fileName = stem + (file % 2 ? ".CR3" : ".JPG");
            bench::writeBytes(capture / name / fileName, 16);
            if (file % 97 != 0) {
                bench::writeBytes(output / name / fileName, file % 89 == 0 ? 17 : 16);
            }
            if (file % 101 == 0) {
                bench::writeBytes(output / name / (stem + "-extra.TIF"), 16);
            }
        }
    }

    const FolderScanner scanner;
    int missing = 0;
    auto compare = [&] {
        const auto report =
            scanner.compareFolders("Bench", capture.string(), output.string(), {}, "No filter", {});
        missing = report.missingFileCount();
    };
    const std::string diff = "diff -rq '" + capture.string() + "' '" + output.string() + "'";
    compare();
    bench::runShell(diff);
    const double baseline = bench::fastestSeconds(5, [&] { bench::runShell(diff); });
    const double compared = bench::fastestSeconds(5, compare);
    std::printf("compare of 2 x 50,000 files (%d missing): %.1f ms\n", missing, compared * 1000);
    std::printf("baseline diff -rq: %.1f ms\n", baseline * 1000);
    std::printf("ratio %.2f (goal at most 1.5)\n", compared / baseline);
    return 0;
}
