#include "ui/SheetGeometry.h"

#include "ui/PopoverGeometry.h"

namespace lumora {

platform::Rect placeSheet(const platform::Rect& anchor, const platform::Rect& window, double width,
                          double height, const platform::Rect& screen) {
    // The control's band across the whole window: the sheet opens past the window's edge, not
    // over the window's own controls.
    const bool wide = window.width >= window.height;
    const platform::Rect band =
        wide ? platform::Rect{anchor.x, window.y, anchor.width, window.height}
             : platform::Rect{window.x, anchor.y, window.width, anchor.height};
    return placePopover(band, width, height, wide ? PopoverEdge::bottom : PopoverEdge::right,
                        screen, PopoverArrow{.length = 0, .halfWidth = 0, .cornerRadius = 0})
        .frame;
}

}  // namespace lumora
