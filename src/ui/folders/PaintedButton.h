#pragma once

#include <QAbstractButton>
#include <functional>

namespace lumora::ui {

// A plain button drawn by its owner: the owner's painter gets the button, its rectangle and
// whether it is pressed, and draws its current look, so a change of state needs only update().
class PaintedButton final : public QAbstractButton {
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter&, const QRectF&, const PaintedButton&)>;

    PaintedButton(Paint paint, QSize size, QWidget* parent = nullptr);

    void setPreferredSize(QSize size);
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint paint_;
    QSize size_;
};

}  // namespace lumora::ui
