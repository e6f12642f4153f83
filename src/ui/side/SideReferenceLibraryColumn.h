#pragma once

#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "model/ReferenceFileAsset.h"
#include "model/Uuid.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class AddedFileFocus;
class LibraryDeleteKeyHandler;
class SideLibraryActionLabel;
class SideLibraryEmptyState;
class SideLibraryStackedTextButton;
class SideReferenceLibraryItem;

// The sidebar's reference library, `width` wide: the reference files of the current scope as a
// grid of small tiles (or an empty state naming the scope), which takes dropped files; Add from
// Capture One, and Clear while there are files. A tile is selected by a click, opened by a
// double click and removed by its badge or, when selected, by the Delete key. The drop
// highlight, the hovered and the selected tile are its own and last while it is shown; the
// selection goes when its file leaves the list. After Add from Capture One the keyboard is on
// the first file it brought.
class SideReferenceLibraryColumn final : public QWidget {
    Q_OBJECT

public:
    static constexpr double padding = 7;
    static constexpr double spacing = 6;

    SideReferenceLibraryColumn(DockViewModel& viewModel, double width, QWidget* parent = nullptr);

    void setColumnWidth(double width);

    bool isDropTargeted() const { return isDropTargeted_; }
    const std::optional<Uuid>& hoveredAssetID() const { return hoveredAssetID_; }
    const std::optional<Uuid>& selectedAssetID() const { return selectedAssetID_; }

    SideLibraryEmptyState& emptyState() const { return *emptyState_; }
    SideLibraryStackedTextButton& captureOneButton() const { return *captureOneButton_; }
    SideLibraryActionLabel& renderingLabel() const { return *renderingLabel_; }
    SideLibraryActionLabel& clearButton() const { return *clearButton_; }
    LibraryDeleteKeyHandler& deleteKeyHandler() const { return *deleteKeyHandler_; }
    // The tile of an asset in the list; none for another id.
    SideReferenceLibraryItem* item(const Uuid& id) const;
    // The tiles in list order.
    std::vector<SideReferenceLibraryItem*> items() const;

    // The Delete key's action: removes the selected file while it is listed; the selection goes.
    void deleteSelectedItem();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshItems();
    void layoutContent();
    void selectAsset(const Uuid& id);
    void hoverAsset(const Uuid& id, bool inside);
    void removeAsset(const ReferenceFileAsset& asset);
    const std::vector<ReferenceFileAsset>& assets() const;

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    double width_;
    bool isDropTargeted_ = false;
    std::optional<Uuid> hoveredAssetID_;
    std::optional<Uuid> selectedAssetID_;
    std::vector<Uuid> shownIDs_;
    std::map<Uuid, SideReferenceLibraryItem*> items_;
    SideLibraryEmptyState* emptyState_;
    SideLibraryStackedTextButton* captureOneButton_;
    SideLibraryActionLabel* renderingLabel_;
    SideLibraryActionLabel* clearButton_;
    LibraryDeleteKeyHandler* deleteKeyHandler_;
    AddedFileFocus* addedFileFocus_;
};

}  // namespace lumora::ui
