#pragma once

class QLabel;

namespace lumora::ui {

// The small upper-case caption of the capture-mode cards and the compare columns: 8.5 pt bold,
// tracked 0.8, white at 0.34, 8 pt in from either side.
void modeCaptionStyle(QLabel& caption);

}  // namespace lumora::ui
