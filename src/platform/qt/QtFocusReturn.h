#pragma once

#include <QPointer>
#include <QWidget>

namespace lumora::platform {

// Where the keyboard focus was as a window that takes it opens (a folder dialog, a report, an
// alert), so that it goes back there as that window closes: to the widget that had it, else to
// the nearest control that still shows (the next one in its window's Tab order, or, where its
// whole window went, as a popover does, the control that window was opened from), else, where
// the widget itself went (a removed row) and its window shows, to that window's own control,
// else to the window of `fallback` (the control that opened the window). Without a window manager
// nothing else would give the X focus back; under one, it would go to whichever window it chose.
class QtFocusReturn {
public:
    void remember(QWidget* fallback);
    // Hands the focus back, on the next turn of the event loop; nothing when neither the widget
    // nor the fallback shows any more by then.
    void giveBack() const;
    // Hands the focus back at once; for a caller that already waited for the closing window to
    // be done (a run of alerts).
    void handBackNow() const;

    // For a window of ours that shows and hides as it likes (a sheet, an error alert, outside the
    // prompter): each time it hides, the keyboard goes back to where it was as the window
    // showed, or to the nearest control to `fallback` (the control that opened it).
    static void returnAcross(QWidget& window, QWidget* fallback);

private:
    static void handBack(const QPointer<QWidget>& focused, const QPointer<QWidget>& focusedWindow,
                         const QPointer<QWidget>& fallback);

    QPointer<QWidget> focused_;
    QPointer<QWidget> focusedWindow_;
    QPointer<QWidget> fallback_;
};

}  // namespace lumora::platform
