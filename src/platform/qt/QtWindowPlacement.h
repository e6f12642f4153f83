#pragma once

#include <QRect>
#include <optional>

class QScreen;
class QWidget;

namespace lumora::platform {

// Where the windows we open go: whole on a monitor that is there, the strip's first.
namespace QtWindowPlacement {

// The screen the strip lies on, else the primary screen; none without screens.
QScreen* stripScreen();

// Whether the frame lies whole on one present screen's available area.
bool isWholeOnAScreen(const QRect& frame);

// Places the top-level window before it shows: at `lastPlace` when that lies whole on a present
// screen, else centred on the strip's screen, shrunk to it where it is larger. Call it again
// before each showing: a monitor may have gone since.
void place(QWidget& window, const std::optional<QRect>& lastPlace = std::nullopt);

}  // namespace QtWindowPlacement

}  // namespace lumora::platform
