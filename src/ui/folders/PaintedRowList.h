#pragma once

#include <QAbstractScrollArea>
#include <vector>

namespace lumora::ui {

// A scrolling list whose rows are drawn, not made of widgets: only the rows in view are painted,
// so a list of tens of thousands of lines costs what the screen shows. Subclasses give the
// rows' heights and draw and hit-test a row; the scroll position survives a change of rows.
class PaintedRowList : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit PaintedRowList(QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(heights_.size()); }
    // The row's rectangle in viewport coordinates.
    QRectF rowRect(int row) const;
    // The row under a viewport point; -1 for none.
    int rowAt(QPointF point) const;
    void scrollToRow(int row);

protected:
    // Replaces the rows' heights, spaced by `spacing` and padded by `padding` at top and bottom.
    void setRowHeights(std::vector<double> heights, double spacing, double padding);
    virtual void paintRow(QPainter& painter, int row, const QRectF& rect) = 0;
    // A press in a row, at a point relative to the row's rectangle.
    virtual void rowPressed(int row, QPointF point, Qt::MouseButton button);
    virtual void rowContextMenu(int row, QPointF point, QPoint globalPosition);
    virtual QString rowToolTip(int row, QPointF point) const;
    // Drawn when there are no rows.
    virtual void paintEmpty(QPainter& painter, const QRectF& rect);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange();
    double contentHeight() const;

    std::vector<double> heights_;
    std::vector<double> tops_;
    double spacing_ = 0;
    double padding_ = 0;
};

}  // namespace lumora::ui
