#pragma once

#include <QAbstractButton>
#include <QRectF>

class QPainter;

namespace lumora::ui {

// The remove badge's look: an "xmark" in white at 0.82 centred on a circle of black at 0.55
// filling a 15 x 15 frame.
void paintRemoveBadgeLabel(QPainter& painter, const QRectF& frame);

// A 15 x 15 plain button showing the remove badge (the file tiles and the sidebar's items).
class RemoveBadgeButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit RemoveBadgeButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {15, 15}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumora::ui
