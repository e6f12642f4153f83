#pragma once

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumora::ui {

// What assistive technology learns of one drawn row: the row, and the parts of it that read or
// act on their own, each with the label, value and help text a control in its place would
// carry. Rectangles are in the row's coordinates; acting on a part presses its middle, as a
// click there would.
struct PaintedRowAccessibility {
    struct Part {
        QAccessible::Role role = QAccessible::StaticText;
        QString name;
        QString value;
        QString help;
        QRectF rect;
        bool isPressable = false;
        // A part that applies a choice, and whether that choice is on.
        std::optional<bool> isChecked;
    };

    QAccessible::Role role = QAccessible::ListItem;
    QString name;
    QString value;
    QString help;
    bool isSelected = false;
    // A row that stands for a choice (the chosen folder), and whether it is the chosen one.
    std::optional<bool> isChecked;
    // A row that opens and closes: where a press toggles it, and whether it is open.
    std::optional<QRectF> toggleRect;
    bool isExpanded = false;
    // What a plain press on the row itself does, when it does something.
    std::optional<QRectF> pressRect;
    bool hasContextMenu = false;
    std::vector<Part> parts;
};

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
    // The row the keyboard is on: the arrows move it, Return and Space act on it as a click on
    // it would, Right and Left open and close it; -1 for none.
    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);
    // Rows the keyboard stops on; a heading is passed over.
    virtual bool isRowFocusable(int row) const;
    // The mark round the keyboard's row; the palette's highlight when none is given.
    void setFocusMarkColor(const QColor& color);
    // In a tree the keyboard's row is the selected one: it reads selected, and moving the
    // keyboard announces the selection as it does the focus.
    bool selectionFollowsCurrentRow() const { return selectionFollowsCurrentRow_; }

    // The rows as assistive technology reads them; the list shows them as its accessible
    // children (PaintedRowListAccessible).
    virtual PaintedRowAccessibility accessibleRow(int row) const;
    // What the list says when it has no rows.
    virtual QStringList accessibleEmptyTexts() const;
    // What a row stands for (its path, its node), the same for as long as the line is shown, so
    // what assistive technology holds of a line outlives rows opening and closing around it.
    // Lists that give none are known by position.
    virtual QString accessibleRowKey(int row) const;
    // The row's key made unique within the list (a repeat counts its earlier ones), and the
    // row showing the line known by such a key, -1 once it is gone.
    QString uniqueAccessibleRowKey(int row) const;
    int rowOfAccessibleKey(const QString& key) const;
    // A line that is not shown now but can come back as it was (a folder under a closed
    // parent): what assistive technology holds of it is kept for its return.
    virtual bool keepsAccessibleRowKey(const QString& key) const;
    QAccessible::Role accessibleListRole() const { return accessibleListRole_; }
    // Counts every change of the rows, so what was handed out for older rows can tell it is
    // stale.
    std::uint64_t rowsRevision() const { return rowsRevision_; }
    // Act for assistive technology as a click would: a press at a point of the row (in the
    // row's coordinates), or the row's context menu.
    void pressRow(int row, QPointF point);
    void openRowMenu(int row, QPointF point);

protected:
    // Replaces the rows' heights, spaced by `spacing` and padded by `padding` at top and bottom.
    void setRowHeights(std::vector<double> heights, double spacing, double padding);
    void setAccessibleListRole(QAccessible::Role role) { accessibleListRole_ = role; }
    void setSelectionFollowsCurrentRow(bool follows) { selectionFollowsCurrentRow_ = follows; }
    virtual void paintRow(QPainter& painter, int row, const QRectF& rect) = 0;
    // A press in a row, at a point relative to the row's rectangle.
    virtual void rowPressed(int row, QPointF point, Qt::MouseButton button);
    virtual void rowContextMenu(int row, QPointF point, QPoint globalPosition);
    virtual QString rowToolTip(int row, QPointF point) const;
    // Drawn when there are no rows.
    virtual void paintEmpty(QPainter& painter, const QRectF& rect);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollRange();
    void ensureRowVisible(int row);
    void announceCurrentRow();
    void announceSelection(int previousRow);
    // The nearest row the keyboard stops on from `row` on, going by `step`; -1 for none.
    int focusableRowFrom(int row, int step) const;
    // A press where the row says a click acts: its own press, else its first button, else its
    // open/close toggle; only the toggle when `toggleOnly`.
    bool activateRow(int row, bool toggleOnly);
    double contentHeight() const;

    std::vector<double> heights_;
    std::vector<double> tops_;
    double spacing_ = 0;
    double padding_ = 0;
    QAccessible::Role accessibleListRole_ = QAccessible::List;
    int currentRow_ = -1;
    bool selectionFollowsCurrentRow_ = false;
    QColor focusMarkColor_;
    std::uint64_t rowsRevision_ = 0;
    // Made when first asked for after a change: only assistive technology asks.
    void updateAccessibleKeys() const;
    mutable QHash<QString, int> rowOfKey_;
    mutable QStringList keyOfRow_;
    mutable bool areKeysCurrent_ = false;
};

}  // namespace lumora::ui
