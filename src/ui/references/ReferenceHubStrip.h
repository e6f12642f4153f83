#pragma once

#include <QWidget>
#include <array>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class Popover;
class ReferenceHubTile;

// The references section of the session region: References, AirDrop, Call Sheet and Shot
// List side by side, 48 high where the region has room and as high as it is given otherwise,
// down to what the tiles' lines need. The file tiles open their popovers and take dropped files;
// the AirDrop tile shares Capture One's selection. It keeps only its popover and drop flags.
class ReferenceHubStrip final : public QWidget {
    Q_OBJECT

public:
    enum class Tile { references, airDrop, callSheet, shotList };
    static constexpr double stripHeight = 48;

    explicit ReferenceHubStrip(DockViewModel& viewModel, QWidget* parent = nullptr);

    void setScale(double scale);

    ReferenceHubTile& tile(Tile tile) const;
    // The popovers of the file tiles.
    Popover& popover(Tile tile) const;
    bool isShowing(Tile tile) const;
    bool isDropTargeted(Tile tile) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void click(Tile tile);
    void present(Tile tile, bool shown);
    void refresh();
    void layoutTiles();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double scale_ = 1;
    std::array<bool, 4> isShowing_{};
    std::array<bool, 4> isDropTargeted_{};
    std::array<ReferenceHubTile*, 4> tiles_{};
    std::array<Popover*, 4> popovers_{};
};

}  // namespace lumora::ui
