#pragma once

#include <QPointer>
#include <QWidget>

namespace lumora::platform {

// Where the keyboard focus was as a window that takes it opens (a folder dialog, a report), so
// that it goes back there as that window closes: to the widget that had it, else to the window
// of `fallback` (the control that opened the window), which the window manager would not
// activate again by itself.
class QtFocusReturn {
public:
    void remember(QWidget* fallback);
    // Hands the focus back, on the next turn of the event loop; nothing when neither the widget
    // nor the fallback shows any more by then.
    void giveBack() const;

private:
    static void handBack(const QPointer<QWidget>& focused, const QPointer<QWidget>& fallback);

    QPointer<QWidget> focused_;
    QPointer<QWidget> fallback_;
};

}  // namespace lumora::platform
