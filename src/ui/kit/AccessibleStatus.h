#pragma once

#include <QString>

class QWidget;

namespace lumora::ui {

// A status line: read as a status bar named by its text, which a reader reads when asked (Orca
// speaks a status bar's name changes only while it has the focus, which a status line never
// takes).
void setAccessibleStatus(QWidget& line, const QString& text);

// A message a reader speaks with no key pressed: read as a notification named by its text, which
// a reader speaks each time it is shown. Qt's bridge has no announcement of its own.
void setAccessibleAnnouncement(QWidget& announcement, const QString& text);

}  // namespace lumora::ui
