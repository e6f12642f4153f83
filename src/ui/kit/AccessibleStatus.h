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

// A new hidden notification in `window` saying `text`, shown when the caller shows it. Each
// message has its own: a reader reads the name when it gets round to the event, seconds later on
// a busy machine, and one widget used again would have it speak the newer text twice. The oldest
// ones in the window go once several newer ones came.
QWidget* makeReaderNotice(QWidget& window, const QString& text);

// Has a reader speak `text` now, with no key pressed and nothing drawn: a notification beside
// `control` that comes and goes at once.
void announceToReader(QWidget& control, const QString& text);

}  // namespace lumora::ui
