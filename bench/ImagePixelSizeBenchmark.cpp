// Pixel sizes of 200 large JPEGs through the image probe's header read, against reading
// the first 64 KiB of each file. Goal: at most 3.
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <fstream>
#include <vector>

#include "BenchJpegs.h"
#include "BenchTrees.h"
#include "platform/qt/QtImageProbe.h"

using namespace lumora;

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed.
    // The final 0 keeps a value the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    bench::ScratchFolder scratch;

    const auto files = bench::writeCameraJpegs(scratch.path(), 200);
    if (files.empty()) {
        return 1;
    }
    const auto& first = files.front();

    platform::QtImageProbe probe;
    int sized = 0;
    auto readSizes = [&] {
        // Reset on every call, because the work runs six times; without it the printed count would
        // be 1200 instead of 200.
        sized = 0;
        for (const auto& file : files) {
            sized += probe.pixelSize(file).has_value();
        }
    };
    // Allocated once and reused, so the baseline times opening and reading only.
    std::vector<char> buffer(64 * 1024);
    std::size_t bytes = 0;
    auto readHeads = [&] {
        bytes = 0;
        for (const auto& file : files) {
            std::ifstream stream(file, std::ios::binary);
            stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // Counts what was really read, so a file shorter than the buffer adds just its own
            // length. Full reads of all 200 files give 13,107,200 bytes.
            bytes += static_cast<std::size_t>(stream.gcount());
        }
    };
    // Both run once untimed, so neither timed series pays for first use.
    readSizes();
    readHeads();
    const double baseline = bench::fastestSeconds(5, readHeads);
    const double measured = bench::fastestSeconds(5, readSizes);
    // The first file's size stands for all of them, since the rest are copies of it.
    std::printf("pixel sizes of %d JPEGs of %.1f MB: %.2f ms\n", sized,
                static_cast<double>(std::filesystem::file_size(first)) / 1e6, measured * 1000);
    std::printf("baseline first 64 KiB of each (%zu bytes): %.2f ms\n", bytes, baseline * 1000);
    std::printf("ratio %.2f (goal at most 3)\n", measured / baseline);
    return 0;
}
