#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace lumora::bench {

// `count` copies of one 24-megapixel JPEG with grain, as large as a camera's, named
// IMG_0000.JPG upwards in `folder`; empty when the JPEG cannot be written.
inline std::vector<std::filesystem::path> writeCameraJpegs(const std::filesystem::path& folder,
                                                           int count) {
    QImage frame(6000, 4000, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            line[x] = qRgb((x / 24) % 256, (y / 16) % 256, static_cast<int>(random->bounded(256)));
        }
    }
    const auto first = folder / "IMG_0000.JPG";
    if (!frame.save(QString::fromStdString(first.string()), "JPEG", 90)) {
        std::fprintf(stderr, "could not write the JPEG\n");
        return {};
    }
    std::vector<std::filesystem::path> files{first};
    for (int index = 1; index < count; ++index) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", index);
        files.push_back(folder / name);
        std::filesystem::copy_file(first, files.back());
    }
    return files;
}

}  // namespace lumora::bench
