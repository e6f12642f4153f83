#pragma once

#include <QString>

class QWidget;

namespace lumora::ui {

// A status line: read as a status named by its text. A reader announces it once each time the
// text changes; the same text again announces nothing.
void setAccessibleStatus(QWidget& line, const QString& text);

}  // namespace lumora::ui
