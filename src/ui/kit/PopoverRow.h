#pragma once

#include <QAbstractButton>
#include <QColor>

class QHBoxLayout;

namespace lumora::ui {

// The row of a popover list (camera lists, value pickers): 30 high, 9 in from both sides, its
// whole rectangle clickable; it hosts the caller's content, whose text is white at 0.84 unless
// the caller colours it.
class PopoverRow final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int rowHeight = 30;
    static constexpr int horizontalPadding = 9;

    explicit PopoverRow(QWidget* parent = nullptr);

    // The row's content, laid out left to right.
    QHBoxLayout& contentLayout() { return *layout_; }
    // The colour of row text where no colour is set.
    static QColor defaultTextColour();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* layout_;
};

}  // namespace lumora::ui
