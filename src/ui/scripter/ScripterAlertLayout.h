#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace lumora::ui {

// What the Scripter's alerts share: on the popover grey, a bold title above a wrapped message,
// then whatever the alert adds to the column, then its buttons at the right of the last row.
struct ScripterAlertLayout {
    QVBoxLayout* column;
    QLabel* title;
    QLabel* message;
    QHBoxLayout* buttons;
};

// Lays the dialog out as an alert, modal to its window; the caller fills the texts and adds its
// field and buttons.
ScripterAlertLayout layOutScripterAlert(QDialog& dialog);

}  // namespace lumora::ui
