#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <array>

#include "platform/FileChooser.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/side/FolderCompareSectionRules.h"

class QMimeData;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FolderCompareSection;
class PaintedButton;
class SmallSpinner;
class StableComparePopoverPresenter;

// Which way the section is drawn: one row in the strip's session region, 48 high where it has
// room and as high as it is given otherwise, or a column of tiles exactly `width` wide in the
// sidebar's Compare section.
struct FolderCompareSectionLayout {
    enum class Kind { side, banner };

    Kind kind = Kind::banner;
    double width = 0;

    static FolderCompareSectionLayout side(double width) { return {Kind::side, width}; }
    static FolderCompareSectionLayout banner() { return {Kind::banner, 0}; }
};

// One of the section's two folder targets: a click chooses a folder in a panel, a folder
// dragged onto it becomes that slot's root.
class CompareFolderTarget final : public QAbstractButton {
    Q_OBJECT

public:
    CompareFolderTarget(FolderCompareSection& section, CompareSectionSlot slot);

    CompareSectionSlot slot() const { return slot_; }
    // A drag of an accepted type is over the target.
    bool isDropTargeted() const { return isDropTargeted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropTargeted(bool targeted);
    void paintBanner(QPainter& painter);
    void paintSide(QPainter& painter);

    FolderCompareSection& section_;
    CompareSectionSlot slot_;
    bool isDropTargeted_ = false;
};

// The compact control that compares Folder 1 (the compare's capture root) with Folder 2 (its
// output root): the two folder targets, Open (the last report) and Compare (a new one), and a
// thin progress strip while a comparison runs. The report itself shows in the compare popover,
// presented beside the compare buttons. Everything it shows is the view model's; only the drop
// highlights are its own. Each time it comes on screen it fills in the roots that are missing.
class FolderCompareSection final : public QWidget {
    Q_OBJECT

public:
    static constexpr double bannerHeight = 48;
    static constexpr double bannerCompareWidth = 104;
    static constexpr double sideTargetHeight = 76;
    static constexpr double sideCompareHeight = 58;
    static constexpr double progressHeight = 3;

    FolderCompareSection(DockViewModel& viewModel, FolderCompareSectionLayout layout,
                         QWidget* parent = nullptr);
    ~FolderCompareSection() override;

    const FolderCompareSectionLayout& layout() const { return layout_; }
    // The strip's drawing scale (the banner layout only; the sidebar draws at 1).
    void setScale(double scale);
    double scale() const { return scale_; }
    DockViewModel& viewModel() const { return viewModel_; }
    QColor accent() const;
    // The slot's root as the view model stores it.
    const std::optional<std::string>& storedRoot(CompareSectionSlot slot) const;

    CompareFolderTarget& target(CompareSectionSlot slot) const;
    PaintedButton& openButton() const { return *openButton_; }
    PaintedButton& compareButton() const { return *compareButton_; }
    SmallSpinner& compareSpinner() const { return *spinner_; }
    QWidget& progressStrip() const { return *progress_; }
    StableComparePopoverPresenter& presenter() const { return *presenter_; }
    // The side layout's compare tile is tinted: the last report has issues.
    bool isCompareTileTinted() const;

    // A click on a target: an open panel for the slot, unless one is up on this view model.
    void chooseCompareFolder(CompareSectionSlot slot);
    // A drop on a target, already accepted: its first item goes to the view model, which sets
    // the root once its folder check came back.
    void dropOnTarget(CompareSectionSlot slot, const QMimeData* data);

    QSize sizeHint() const override;
    // The banner: what its folder targets' and its buttons' lines need.
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layoutContent();
    void fillMissingCompareRoots();
    void openLastReport();
    void startCompare();
    bool canCompare() const;
    bool canOpenReport() const;

    DockViewModel& viewModel_;
    FolderCompareSectionLayout layout_;
    double scale_ = 1;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    platform::DismissChooser dismissChooser_;
    std::array<CompareFolderTarget*, 2> targets_{};
    QWidget* compareColumn_;
    PaintedButton* openButton_;
    PaintedButton* compareButton_;
    SmallSpinner* spinner_;
    QWidget* progress_;
    StableComparePopoverPresenter* presenter_;
};

}  // namespace lumora::ui
