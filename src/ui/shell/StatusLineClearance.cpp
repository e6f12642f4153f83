/*
 * Finds a place for the status line that keeps 6 pixels from the open windows. The preferred
 * rectangle is returned when it is clear; otherwise the room is cut into parts around each window
 * and around their union, the line is fitted into each part as near to the preferred spot as it
 * can be, and the nearest clear fit wins.
 */
#include "ui/shell/StatusLineClearance.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace lumora::ui {

namespace {

// Kept between the line and an open window, as between the line and the strip.
constexpr int clearance = 6;

// The parts of the room on each side of a window.
void addRoomAround(const QRect& window, const QRect& room, std::vector<QRect>& places) {
    // The two-point QRect includes both corners, hence the extra 1: a window starting at x 100
    // gives a part ending at 93, which leaves the 6 pixels 94 to 99 free.
    places.emplace_back(QPoint(room.left(), room.top()),
                        QPoint(window.left() - clearance - 1, room.bottom()));
    places.emplace_back(QPoint(window.right() + clearance + 1, room.top()),
                        QPoint(room.right(), room.bottom()));
    places.emplace_back(QPoint(room.left(), room.top()),
                        QPoint(room.right(), window.top() - clearance - 1));
    places.emplace_back(QPoint(room.left(), window.bottom() + clearance + 1),
                        QPoint(room.right(), room.bottom()));
}

}  // namespace

QRect statusLineClearOf(const QRect& preferred, const std::vector<QRect>& open, const QRect& room,
                        int minimumWidth, const std::function<int(int width)>& heightFor) {
    const auto covers = [&open](const QRect& line) {
        return std::ranges::any_of(open, [&line](const QRect& window) {
            return window.adjusted(-clearance, -clearance, clearance, clearance).intersects(line);
        });
    };
    if (!covers(preferred)) {
        return preferred;
    }
    // Beside each window, and beside all of them together where they stand side by side.
    std::vector<QRect> places;
    QRect together;
    for (const QRect& window : open) {
        addRoomAround(window, room, places);
        together |= window;
    }
    addRoomAround(together, room, places);
    std::optional<QRect> nearest;
    int nearestDistance = 0;
    for (const QRect& place : places) {
        // A window close to the room's edge leaves an inverted rectangle on that side, which
        // isValid turns away.
        if (!place.isValid() || place.width() < minimumWidth) {
            continue;
        }
        const int width = std::min(preferred.width(), place.width());
        const int height = heightFor(width);
        // Also keeps the vertical clamp below valid, since its upper bound would otherwise fall
        // under its lower one.
        if (height > place.height()) {
            continue;
        }
        const QRect line(
            QPoint(std::clamp(preferred.x(), place.left(), place.right() + 1 - width),
                   std::clamp(preferred.y(), place.top(), place.bottom() + 1 - height)),
            QSize(width, height));
        // A place beside one window can still run under another, so the fitted line is tested
        // against them all.
        if (covers(line)) {
            continue;
        }
        const int distance =
            std::abs(line.x() - preferred.x()) + std::abs(line.y() - preferred.y());
        // On a tie the earlier place stays, so for one window left goes before right, above and
        // below.
        if (!nearest || distance < nearestDistance) {
            nearest = line;
            nearestDistance = distance;
        }
    }
    return nearest.value_or(preferred);
}

}  // namespace lumora::ui
