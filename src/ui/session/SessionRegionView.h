#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <array>
#include <optional>

#include "ui/SessionRegionLayout.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FolderCompareSection;
class FolderTile;
class FolderTreePopover;
class Popover;
class SelectFilterPopover;
class ReferenceHubStrip;
class SessionPanelTitleSelector;
class SessionRefreshButton;
class SessionTotalSizeBadge;

// The last region of the strip: Folder, Compare and References for the workspace's session.
// Folder shows the select filter, Capture and Output tiles (each with its popover: the select
// filter editor, the folder trees), the session size and the folder refresh; those two stay in
// place, invisible, in the other sections. Compare shows the folder compare section as one row,
// with the compare popover presented beside its buttons. It first comes on screen in the stored
// section (Compare is not stored), and comes back in the section it was left in.
class SessionRegionView final : public QWidget {
    Q_OBJECT

public:
    enum class Tile { selects, capture, output };

    explicit SessionRegionView(DockViewModel& viewModel, QWidget* parent = nullptr);

    void setScales(double stripScale, double typographyScale);
    void setCardSpacing(double cardSpacing);
    void setUsesCompactFormatTypography(bool compact);

    MacSessionSection selectedSection() const { return selectedSection_; }
    bool isShowingPopover(Tile tile) const;
    double tileWidth() const;

    SessionPanelTitleSelector& titleSelector() const { return *titleSelector_; }
    SessionTotalSizeBadge& sizeBadge() const { return *badge_; }
    SessionRefreshButton& refreshButton() const { return *refreshButton_; }
    FolderTile& tile(Tile tile) const;
    Popover& tilePopover(Tile tile) const;
    SelectFilterPopover& selectFilterPopover() const { return *selectFilterPopover_; }
    // The Capture or Output folder's tree.
    FolderTreePopover& folderTreePopover(Tile tile) const;
    FolderCompareSection& compareSection() const { return *compareSection_; }
    // The compare section, or the reference hub.
    QWidget& sectionPlace(MacSessionSection section) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(MacSessionSection section);
    void toggle(Tile tile);
    void refresh();
    void refreshTiles();
    void refreshTreePopover(Tile tile);
    void layoutContent();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    MacSessionSection selectedSection_ = MacSessionSection::folders;
    // The stored panel as this region last saw it; none until it first comes on screen.
    std::optional<SessionPanel> knownStoredPanel_;
    std::array<bool, 3> isShowingPopover_{};
    double cardSpacing_ = 3;
    bool usesCompactFormatTypography_ = false;
    double stripScale_ = 1;
    double typographyScale_ = 1;

    SessionPanelTitleSelector* titleSelector_;
    SessionTotalSizeBadge* badge_;
    SessionRefreshButton* refreshButton_;
    std::array<FolderTile*, 3> tiles_{};
    std::array<Popover*, 3> popovers_{};
    SelectFilterPopover* selectFilterPopover_ = nullptr;
    std::array<FolderTreePopover*, 2> treePopovers_{};
    FolderCompareSection* compareSection_;
    ReferenceHubStrip* referenceHub_;
};

}  // namespace lumora::ui
