#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QVBoxLayout;

namespace lumora::ui {

// A row with its option list unfolding below it: while presented, the list (its entries 3
// apart, 5 in from its edges, on black at 16 % in a rounded rectangle of radius 9 under a
// white 8 % border) sits 4 under the row. Opening and closing slide and fade the list over
// 0.16 s, easing in and out, and move what is below it along.
class SettingsInlinePicker final : public QWidget {
    Q_OBJECT

public:
    // Takes `row` as its first child.
    explicit SettingsInlinePicker(QWidget* row, QWidget* parent = nullptr);

    QWidget* row() const { return row_; }
    QWidget* list() const { return list_; }
    QVBoxLayout& listLayout() const { return *listLayout_; }

    void setPresented(bool presented);
    bool isPresented() const { return presented_; }

private:
    void showUnfolded(double progress);

    QWidget* row_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QGraphicsOpacityEffect* fade_;
    QVariantAnimation* unfold_;
    bool presented_ = false;
    double progress_ = 0;
};

}  // namespace lumora::ui
