#pragma once

#include <optional>
#include <vector>

#include "model/SettingsEnumerations.h"
#include "platform/Screens.h"

// The strip's geometry as plain functions of the screens and the dock edge. Nothing here is
// stored: every frame is computed afresh from the current screens when it is needed.
namespace lumora {

using platform::Point;
using platform::Rect;
using platform::Screen;
using platform::Size;

// Thickness of the strip: the height of a horizontal strip, the width of a sidebar.
inline constexpr double stripThickness = 82;
// The shortest length of a strip, where the screen allows it.
inline constexpr double minimumStripLength = 600;
// Two frames this close count as the same frame, so the controller does not re-apply it.
inline constexpr double frameMatchTolerance = 0.75;
// Gap between the second strip and the strip it is placed beside.
inline constexpr double secondaryStripGap = 16;
// A strip released this close to its own edge snaps back onto it.
inline constexpr double dockSnapDistance = 46;

// The visible frame of the given screen, else of the main screen, else of the first screen;
// the zero rectangle when there is no screen.
Rect usableFrame(const platform::Screens& screens, const std::optional<Screen>& screen);

// The frame of a strip filling its edge of the usable frame U: 82 high along the whole width for
// `top` and `bottom`; 82 wide (or the whole usable width when narrower) along the whole height
// for `left` and `right`.
Rect dockedFrame(DockEdge edge, const Rect& usable);

// A frame that keeps a length of its own (resized, dropped away from its edge, the second
// strip): thickness reset, length at least 600 (or the usable length when shorter) and at most
// the usable length, pushed inside U without changing its length. Idempotent.
Rect constrainedFrame(const Rect& frame, DockEdge edge, const Rect& usable);

// The second strip: the primary strip's length, centred in U, or beside the reference strip
// when the centre would cover it (below it for a horizontal strip, right of it for a sidebar).
Rect secondaryStripFrame(const std::optional<Rect>& reference, const Rect& usable, DockEdge edge);

// The screen whose visible frame overlaps the rectangle most; ties keep the earlier screen and
// the first screen answers when nothing overlaps. None only without screens.
std::optional<Screen> screenForFrame(const std::vector<Screen>& screens, const Rect& frame);
// As screenForFrame, but none when nothing overlaps or no rectangle is given.
std::optional<Screen> screenOverlappingMost(const std::vector<Screen>& screens,
                                            const std::optional<Rect>& frame);
// The first screen whose full frame contains the point.
std::optional<Screen> screenContaining(const std::vector<Screen>& screens, const Point& point);

// Each of origin and size within the tolerance.
bool framesMatch(const Rect& a, const Rect& b, double tolerance = frameMatchTolerance);

// The window's size limits for an edge: the thickness is fixed and only the length can change,
// down to 600.
struct SizeLimits {
    Size minimum;
    Size maximum;

    bool operator==(const SizeLimits&) const = default;
};
SizeLimits sizeLimits(DockEdge edge);

// The double-click zone that refits the strip: the two ends of the strip and its top band,
// inside the content bounds inset 4 points at top and bottom. The point is in window
// coordinates with the origin at the bottom-left corner.
bool isInRefitClickZone(const Point& point, const Rect& contentBounds);

// Whether the strip's outer edge lies within the snap distance of the usable frame's edge.
bool isNearDockEdge(const Rect& frame, DockEdge edge, const Rect& usable);

// The frame moved across its thickness so that its outer side lies on the usable frame's edge,
// keeping its length and its place along the edge, inside U.
Rect flushWithEdge(const Rect& frame, DockEdge edge, const Rect& usable);

// A strip that ended an interaction on another screen: a sidebar fills that screen's edge; a
// horizontal strip takes the full width but keeps its height on the screen, pushed inside.
Rect screenEdgeFitFrame(const Rect& frame, DockEdge edge, const Rect& usable);

// The rectangle the reservation keeps free: the frame standardised and made integral.
Rect reservedRectangle(const Rect& frame);

}  // namespace lumora
