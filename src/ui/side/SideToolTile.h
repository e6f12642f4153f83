#pragma once

#include <QAbstractButton>
#include <string>

#include "ui/side/SideTileLook.h"

namespace lumora::ui {

class DockTileSymbol;
class FittedLabel;

// A tile of the sidebar's tool columns (capture modes, Adjust tools): the tool's symbol above
// its title of up to two lines, on a rounded tile exactly `width` x 48 whose colours its owner
// sets. The whole tile takes the click.
class SideToolTile : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int tileHeight = 48;

    SideToolTile(const std::string& symbol, const QString& title, int width,
                 QWidget* parent = nullptr);

    void setLook(const SideTileLook& look);
    const SideTileLook& look() const { return look_; }
    const FittedLabel& titleLabel() const { return *title_; }
    const DockTileSymbol& symbol() const { return *symbol_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    int width_;
    SideTileLook look_;
    bool hasLook_ = false;
    DockTileSymbol* symbol_;
    FittedLabel* title_;
};

}  // namespace lumora::ui
