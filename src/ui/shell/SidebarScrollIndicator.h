#pragma once

#include <QRectF>
#include <QWidget>

class QScrollArea;

namespace lumora::ui {

// The upright sidebar's scroll indicator, drawn in the strip's look instead of a native scroll
// bar, which would take its width out of the narrow column and cover the regions' edges. While
// the column is taller than its view, a thin capsule runs in the margin beside the column, and
// a chevron in the band below (above) the view shows that more lies that way, inside the
// sidebar's panel and clear of its border. It lies over the whole shell, takes no clicks and
// covers none of the column.
class SidebarScrollIndicator final : public QWidget {
    Q_OBJECT

public:
    SidebarScrollIndicator(QScrollArea& area, QWidget* parent);

    // Follows the view's place in the shell: the capsule beside `columnRight` (the column's
    // right edge), the chevrons in the bands between the view and the border of `panel`, the
    // sidebar's drawn panel.
    void place(const QRect& shell, int columnRight, const QRectF& panel);

    // What it shows now: nothing while the column fits its view.
    bool isShowingIndicator() const;
    QRectF thumbRect() const;
    bool showsMoreAbove() const;
    bool showsMoreBelow() const;
    // Where the chevron above (below) the view is drawn while it shows.
    QRectF chevronRect(bool below) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF trackRect() const;
    void repaintOwnParts();

    QScrollArea& area_;
    int columnRight_ = 0;
    QRectF panel_;
};

}  // namespace lumora::ui
