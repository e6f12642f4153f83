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
    enum class PanelEdge { top, bottom, left, right };
    // A band one of our own windows reserves along a screen edge, in Qt's coordinates.
    struct OwnPanel {
        PanelEdge edge = PanelEdge::top;
        QRect band;
    };

    std::vector<Screen> screens() const override;
    std::optional<Screen> mainScreen() const override;

    // Our own panel's band stays part of each screen's visible frame: the desktop leaves it
    // out of the area other windows use, but the strip still docks on the screen's edge and
    // not beside its own band, and the windows it pushes out are measured against it. None
    // when the owner reserves nothing.
    void setOwnPanel(const void* owner, std::optional<OwnPanel> panel);

    std::optional<Screen> screenOf(const QScreen* screen) const;
    // Between the window system's top-down rectangles and ours.
    Rect fromWindowSystem(const QRect& rect) const;
    QRect toWindowSystem(const Rect& rect) const;

private:
    int numberOf(const QScreen* screen) const;

    mutable std::map<QString, int> numbers_;
    std::map<const void*, OwnPanel> ownPanels_;
};

}  // namespace lumora::platform
