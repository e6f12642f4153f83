#pragma once

#include <QWidget>
#include <array>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class Popover;
class ReferenceHubCallSheetPopover;
class ReferenceHubShotListPopover;
class SideReferenceLibraryColumn;
class SideSessionActionTile;

// The open References section of the sidebar's session region, `width` wide: the reference
// library column, then AirDrop of Capture One's selection, the call sheets and the shot lists.
// The last two open their file popovers on their trailing side and take dropped files, tinted
// while a drag hovers over them. Tiles, popovers and highlights stay over the view model's
// changes; they go with the section.
class SideSessionReferencesPanel final : public QWidget {
    Q_OBJECT

public:
    enum class Tile { airDrop, callSheet, shotList };

    SideSessionReferencesPanel(DockViewModel& viewModel, double width, QWidget* parent = nullptr);

    SideReferenceLibraryColumn& column() const { return *column_; }
    SideSessionActionTile& tile(Tile tile) const;
    // The Call Sheet or Shot List popover.
    Popover& popover(Tile tile) const;
    bool isShowingPopover(Tile tile) const;
    bool isDropTargeted(Tile tile) const;
    ReferenceHubCallSheetPopover& callSheetPopover() const { return *callSheetPopover_; }
    ReferenceHubShotListPopover& shotListPopover() const { return *shotListPopover_; }

private:
    void toggle(Tile tile);
    void refresh();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double width_;
    std::array<bool, 3> isShowingPopover_{};
    std::array<bool, 3> isDropTargeted_{};
    SideReferenceLibraryColumn* column_;
    std::array<SideSessionActionTile*, 3> tiles_{};
    std::array<Popover*, 3> popovers_{};
    ReferenceHubCallSheetPopover* callSheetPopover_;
    ReferenceHubShotListPopover* shotListPopover_;
};

}  // namespace lumora::ui
