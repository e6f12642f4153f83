#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace lumora::testing {

// What a picture of a dark view must not hold. Pure black is no colour of the strip's surfaces
// or texts: it is what a colour left to the platform resolves to, text in the platform's black
// or a light control's marks. A light ground holding lighter or equally light marks is light
// text that cannot be read, as on a list left with the platform's white background.
struct DarkPageFaults {
    int pureBlackPixels = 0;
    std::optional<QPoint> firstPureBlack;
    std::optional<QPoint> lightTextOnLightGround;

    bool any() const { return pureBlackPixels > 0 || lightTextOnLightGround.has_value(); }
};

inline DarkPageFaults darkPageFaults(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    DarkPageFaults faults;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 255 && (line[x] & 0xffffff) == 0) {
                if (faults.pureBlackPixels++ == 0) {
                    faults.firstPureBlack = QPoint(x, y);
                }
            }
        }
    }
    // Blocks the size of a small text's letters, all light, holding marks lighter than their
    // ground by more than antialiasing tints it. Dark text on a light control leaves only darker
    // marks.
    constexpr int block = 12;
    constexpr int lightGround = 178;  // 0.7 of white
    constexpr int marks = 8;          // 0.03 of white
    for (int top = 0; top + block <= image.height() && !faults.lightTextOnLightGround;
         top += block / 2) {
        for (int left = 0; left + block <= image.width(); left += block / 2) {
            std::array<int, 256> counts{};
            bool light = true;
            for (int y = top; y < top + block && light; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = left; x < left + block; ++x) {
                    const int level = qAlpha(line[x]) == 255 ? qGray(line[x]) : 0;
                    light = light && level >= lightGround;
                    ++counts[static_cast<std::size_t>(level)];
                }
            }
            if (!light) {
                continue;
            }
            // The ground is the level most of the block has.
            const auto ground = std::max_element(counts.begin(), counts.end()) - counts.begin();
            int lightest = 255;
            while (counts[static_cast<std::size_t>(lightest)] == 0) {
                --lightest;
            }
            if (lightest - ground >= marks) {
                faults.lightTextOnLightGround = QPoint(left, top);
                break;
            }
        }
    }
    return faults;
}

}  // namespace lumora::testing
