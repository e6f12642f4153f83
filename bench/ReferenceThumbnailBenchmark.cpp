// 140 x 140 thumbnails of 100 large JPEGs through the image seam's scaled decode, against a
// full QImageReader decode of the same files. Goal: at most 0.25. ImageMagick's
// `convert -thumbnail` over the same files is reported beside them when it is installed.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTrees.h"
#include "platform/qt/QtImageProbe.h"

using namespace lumora;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    bench::ScratchFolder scratch;

    // A 24-megapixel frame with grain, so that the file is as large as a camera's.
    QImage frame(6000, 4000, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            line[x] = qRgb((x / 24) % 256, (y / 16) % 256, static_cast<int>(random->bounded(256)));
        }
    }
    const auto first = scratch.path() / "IMG_0000.JPG";
    if (!frame.save(QString::fromStdString(first.string()), "JPEG", 90)) {
        std::fprintf(stderr, "could not write the JPEG\n");
        return 1;
    }
    std::vector<std::filesystem::path> files{first};
    for (int index = 1; index < 100; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", index);
        files.push_back(scratch.path() / name);
        std::filesystem::copy_file(first, files.back());
    }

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
        const std::string command = "convert '" + (scratch.path() / "IMG_*.JPG").string() +
                                    "' -thumbnail 140x140 '" +
                                    (scratch.path() / "thumb_%03d.jpg").string() + "'";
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
