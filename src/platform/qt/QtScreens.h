#pragma once

#include <QRect>
#include <QString>
#include <map>

#include "platform/Screens.h"

class QScreen;

namespace lumora::platform {

// The displays as Qt reports them, converted to our bottom-up coordinates (origin at the
// primary screen's bottom-left corner), with each one's device pixels per point. A display keeps
// its number for as long as this object lives, by its name, so that a screen change does not
// renumber the others.
class QtScreens final : public Screens {
public:
    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;

    std::optional<Screen> screenOf(const QScreen* screen) const;
    // Between the window system's top-down rectangles and ours.
    Rect fromWindowSystem(const QRect& rect) const;
    QRect toWindowSystem(const Rect& rect) const;

private:
    int numberOf(const QScreen* screen) const;

    mutable std::map<QString, int> numbers_;
};

}  // namespace lumora::platform
