// 140 x 140 thumbnails of 100 large JPEGs through the image seam's scaled decode, against a
// full QImageReader decode of the same files. Goal: at most 0.25.
// `convert -thumbnail` over the same files is reported beside them when it is installed.
#include <QGuiApplication>
#include <QImageReader>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchJpegs.h"
#include "BenchTrees.h"
#include "platform/qt/QtImageProbe.h"

using namespace lumora;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    bench::ScratchFolder scratch;

    const auto files = bench::writeCameraJpegs(scratch.path(), 100);
    if (files.empty()) {
        return 1;
    }
    const auto& first = files.front();

    platform::QtImageProbe probe;
    int made = 0;
    auto thumbnails = [&] {
        made = 0;
        for (const auto& file : files) {
            made += probe.imageThumbnail(file, 140).has_value();
        }
    };
    int decoded = 0;
    auto fullDecodes = [&] {
        decoded = 0;
        for (const auto& file : files) {
            QImageReader reader(QString::fromStdString(file.string()));
            decoded += reader.read().isNull() ? 0 : 1;
        }
    };
    thumbnails();
    const double baseline = bench::fastestSeconds(3, fullDecodes);
    const double measured = bench::fastestSeconds(3, thumbnails);
    std::printf("140x140 thumbnails of %d JPEGs of %.1f MB: %.1f ms\n", made,
                static_cast<double>(std::filesystem::file_size(first)) / 1e6, measured * 1000);
    std::printf("baseline full QImageReader decode of %d: %.1f ms\n", decoded, baseline * 1000);
    std::printf("ratio %.3f (goal at most 0.25)\n", measured / baseline);

    if (std::system("command -v convert >/dev/null 2>&1") == 0) {
        // One file a call: a glob would load every frame into one image list at once.
        const std::string command = "for file in '" + scratch.path().string() +
                                    "'/IMG_*.JPG; do convert \"$file\" -thumbnail 140x140 "
                                    "\"$file.thumb.jpg\" || exit 1; done";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("convert -thumbnail of the same files: %.1f ms (exit %d), ratio %.3f\n",
                    seconds * 1000, status, seconds / baseline);
    } else {
        std::printf("convert -thumbnail: not installed\n");
    }
    return 0;
}
