#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Screens.h"

class QObject;
class QScreen;

namespace lumora::platform {

// The displays as Qt reports them, converted to our bottom-up coordinates (origin at the
// primary screen's bottom-left corner), with each one's device pixels per point. A display keeps
// its number for as long as this object lives, by its name, so that a screen change does not
// renumber the others.
//
// A screen's visible frame is the monitor less the bands the other applications' panels
// reserve, never less our own: the desktop keeps one work area for all monitors, which our own
// band would shorten on every monitor, and the strip docks on its monitor's edge, not beside its
// own band.
class QtScreens final : public Screens {
public:
    QtScreens();
    ~QtScreens() override;

    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;

    std::optional<Screen> screenOf(const QScreen* screen) const;
    // Between the window system's top-down rectangles and ours.
    Rect fromWindowSystem(const QRect& rect) const;
    QRect toWindowSystem(const Rect& rect) const;

private:
    int numberOf(const QScreen* screen) const;
    QRect availableGeometry(const QScreen* screen) const;
    void watchScreens() const;

    mutable std::map<QString, int> numbers_;
    // The other panels' bands, read again when the desktop's work area or a screen changes,
    // and at least every few seconds on a desktop that announces no work area.
    mutable std::optional<std::vector<std::array<std::uint32_t, 12>>> struts_;
    mutable std::optional<QSize> root_;
    mutable bool strutsRead_ = false;
    mutable QElapsedTimer strutsAge_;
    mutable std::unique_ptr<QObject> watcher_;
    class WorkAreaFilter;
    mutable std::unique_ptr<WorkAreaFilter> workAreaFilter_;
};

}  // namespace lumora::platform
