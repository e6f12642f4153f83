#pragma once

#include <QString>

class QWidget;

namespace lumora::ui {

// Where the keyboard focus is in content that is made again while it shows (a list rebuilt from
// the model): the focused control's name and its place among the shown controls of that name,
// so that the control made in its place takes the focus back.
struct FocusPlace {
    QString name;
    int ordinal = -1;

    // The focus of `root`'s window, when it is in `root` on a named control.
    static FocusPlace in(const QWidget& root);
    // Gives the focus to the control in the same place, when there is one and the focus has
    // left it.
    void restore(QWidget& root) const;
};

}  // namespace lumora::ui
