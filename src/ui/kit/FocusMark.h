#pragma once

#include <QColor>
#include <vector>

class QWidget;

namespace lumora::ui {

// The mark of the control that holds the keyboard focus: a 2-point ring just inside the
// control's surface, in the accent colour where that stands out 3:1 from both what the ring lies
// on and what lies around it, else in the light or dark that does, else in two hairlines, the
// outer one standing out from the surroundings and the inner one from the control. Kept to the
// surface's edge, it leaves the control's text alone. It shows while the keyboard moves the focus
// (Tab, Shift+Tab, the arrow keys of a list, a window opened or closed from the keys) and goes with
// the next click, so that a pointer user never sees it. It is drawn over every control's own
// picture, in every window, Qt's own controls included, so no control draws it itself; a
// control whose surface lies inside its area says where with `setFocusMarkShape`.
void installFocusMark();
void setFocusMarkAccent(const QColor& accent);
// The ring follows a surface `inset` inside the control's edges with corners of `radius`
// (by default: on the edges, corners rounded by up to 8).
void setFocusMarkShape(QWidget& control, double inset, double radius);
// The mark of `control` is drawn on `surface` instead: an overlay of the control's own (a glow
// ring) that would paint over a mark drawn on the control. Its shape is set on `surface`.
void setFocusMarkSurface(QWidget& control, QWidget& surface);
// Whether the control shows the mark now.
bool showsFocusMark(const QWidget& control);

// The contrast of two opaque colours as the web's accessibility guidelines reckon it, 1 to 21.
double contrastRatio(const QColor& first, const QColor& second);

// The ring's colours: `outer` borders the surroundings, `inner` the control; the same colour
// when one serves both. `inside` and `outside` are the pixels the ring will border.
struct FocusRingColours {
    QColor outer;
    QColor inner;

    bool operator==(const FocusRingColours&) const = default;
};
FocusRingColours focusRingColours(const QColor& accent, const std::vector<QColor>& inside,
                                  const std::vector<QColor>& outside);

}  // namespace lumora::ui
