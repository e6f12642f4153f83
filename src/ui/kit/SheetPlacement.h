#pragma once

class QWidget;

namespace lumora::ui {

// Moves `sheet`, a dialog of the anchor's window, to where a sheet for the control `anchor`
// opens: against the window beside that control, inside the usable area of the control's
// screen (placeSheet). Call it before showing the sheet, once its size is known.
void placeSheetBeside(QWidget& sheet, const QWidget& anchor);

}  // namespace lumora::ui
