#pragma once

#include <QWidget>
#include <array>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FolderTreePopover;
class Popover;
class SelectFilterPopover;
class SideFolderTile;
class SideSessionRefreshButton;

// The open Folder section of the sidebar's session region, `width` wide: the refresh tile and
// the Filters, Capture and Output tiles, each opening its popover on its trailing side (the
// select filter editor, the capture and output folder trees). Capture and Output also ask for
// a folder refresh on every click. The tiles and their open popovers stay over the view
// model's changes; they go with the section.
class SideSessionFolderPanel final : public QWidget {
    Q_OBJECT

public:
    enum class Tile { filters, capture, output };

    SideSessionFolderPanel(DockViewModel& viewModel, double width, QWidget* parent = nullptr);

    SideSessionRefreshButton& refreshButton() const { return *refreshButton_; }
    SideFolderTile& tile(Tile tile) const;
    Popover& popover(Tile tile) const;
    bool isShowingPopover(Tile tile) const;
    SelectFilterPopover& selectFilterPopover() const { return *selectFilterPopover_; }
    // The Capture or Output folder tree.
    FolderTreePopover& folderTreePopover(Tile tile) const;

private:
    void toggle(Tile tile);
    void refresh();
    void refreshTreePopover(Tile tile);

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double width_;
    std::array<bool, 3> isShowingPopover_{};
    SideSessionRefreshButton* refreshButton_;
    std::array<SideFolderTile*, 3> tiles_{};
    std::array<Popover*, 3> popovers_{};
    SelectFilterPopover* selectFilterPopover_;
    std::array<FolderTreePopover*, 2> treePopovers_{};
};

}  // namespace lumora::ui
