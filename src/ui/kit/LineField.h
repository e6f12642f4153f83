#pragma once

#include <QLineEdit>

namespace lumora::ui {

// The kit's one-line text field: every text field of the strip, its popovers and its windows is
// one. A screen reader hears it as it takes the focus, empty or not, from the keyboard as from a
// click, and reads its whole text (see LineFieldAccessible); a Tab into it selects its text.
class LineField : public QLineEdit {
    Q_OBJECT

public:
    explicit LineField(QWidget* parent = nullptr);
    explicit LineField(const QString& text, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace lumora::ui
