#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace lumora::ui {

// A captioned group of preference rows: the title in capitals (8.4 black, tracking 1.1, white
// at 36 %, 2 in from the sides), then the rows, 6 apart and 6 below the caption.
class SettingsGroup final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsGroup(const QString& title, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    QLabel* caption() const { return caption_; }

private:
    QLabel* caption_;
    QVBoxLayout* stack_;
};

}  // namespace lumora::ui
