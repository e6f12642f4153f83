#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>
#include <vector>

namespace lumora::ui {

// A plain button drawn by its owner: the owner's painter gets the button, its rectangle and
// whether it is pressed, and draws its current look, so a change of state needs only update().
// An owner that names what its look reads lets `refreshLook` skip buttons whose look stayed.
class PaintedButton final : public QAbstractButton {
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter&, const QRectF&, const PaintedButton&)>;

    PaintedButton(Paint paint, QSize size, QWidget* parent = nullptr);

    using LookInputs = std::function<std::vector<double>()>;

    void setPreferredSize(QSize size);
    // The values the painter reads (states, counts, colours as numbers).
    void setLookInputs(LookInputs inputs);
    // Repaints when the look's inputs changed since the last refresh, and always without them.
    void refreshLook();
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint paint_;
    QSize size_;
    LookInputs lookInputs_;
    std::optional<std::vector<double>> shownInputs_;
};

}  // namespace lumora::ui
