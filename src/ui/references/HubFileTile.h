#pragma once

#include <QAbstractButton>

namespace lumora::ui {

// Where the keyboard and a screen reader meet one tile of a hub grid. The grid draws the tile
// and takes the pointer; this lies over the card, draws nothing and lets the pointer through.
// Space selects (a click), Return opens, the arrow keys ask the grid for a neighbour.
class HubFileTile final : public QAbstractButton {
    Q_OBJECT

public:
    explicit HubFileTile(QWidget* parent = nullptr);

signals:
    void openRequested();
    // Qt::Key_Left, Key_Right, Key_Up or Key_Down.
    void arrowPressed(int key);
    void focused();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace lumora::ui
