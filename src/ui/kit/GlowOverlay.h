#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace lumora::ui {

// What a widget casts around itself (a glow, a shadow) drawn in full past the widget's edges,
// where neither the widget nor its parent may paint: a layer over the anchor's window, as large
// as the anchor grown by the pictures' margin, following the anchor's place, size and
// visibility. It leaves the anchor's own area to the anchor, which draws its part of the
// pictures itself, under its surface. It draws pictures made once, so a neighbour's repaint
// costs a copy, and it takes no clicks.
class GlowOverlay final : public QWidget {
    Q_OBJECT

public:
    GlowOverlay(QWidget& anchor, int margin);

    // Pictures of the anchor's size grown by the margin on every side, at any pixel ratio; the
    // first is drawn lowest. A null picture draws nothing.
    void setPictures(const QImage& lower, const QImage& upper, double upperOpacity = 1);
    // The part of the pictures inside `area`, for a painter in whose coordinates the anchor's
    // top left corner is `anchorTopLeft`: the anchor draws its own area with it.
    void paintPictures(QPainter& painter, const QPointF& anchorTopLeft, const QRectF& area) const;
    int margin() const { return margin_; }
    bool hasPictures() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> anchor_;
    int margin_;
    QImage lower_;
    QImage upper_;
    double upperOpacity_ = 1;
};

}  // namespace lumora::ui
