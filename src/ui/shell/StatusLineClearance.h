#pragma once

#include <QRect>
#include <functional>
#include <vector>

namespace lumora::ui {

// Where the status line goes while other windows of the application are open (a popover, the
// compare panel): `preferred` when it covers none of `open`; otherwise the spot inside `room`
// nearest to it that covers none of them, beside, above or below them, narrower where the room
// beside them is (never narrower than `minimumWidth`; `heightFor` gives the line's height at a
// width, its text wrapped to it). `preferred` when no such spot exists.
QRect statusLineClearOf(const QRect& preferred, const std::vector<QRect>& open, const QRect& room,
                        int minimumWidth, const std::function<int(int width)>& heightFor);

}  // namespace lumora::ui
