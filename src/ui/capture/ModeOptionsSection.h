#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace lumora::ui {

// A captioned group of rows in a capture-mode card: the caption in capitals above a faintly
// filled, hairline-bordered rounded group.
class ModeOptionsSection final : public QWidget {
    Q_OBJECT

public:
    explicit ModeOptionsSection(const QString& title, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    QLabel* caption() const { return caption_; }
    QWidget* group() const { return group_; }

private:
    QLabel* caption_;
    QWidget* group_;
    QVBoxLayout* rows_;
};

// The thin rule between two rows of a section: white at 0.08, 8 in from either side.
class ModeOptionsDivider final : public QWidget {
    Q_OBJECT

public:
    explicit ModeOptionsDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumora::ui
