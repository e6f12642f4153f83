#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/FolderNode.h"
#include "platform/FileChooser.h"
#include "platform/RunLoop.h"
#include "ui/folders/CompareColumnFeeds.h"
#include "ui/folders/CompareFolderColumn.h"
#include "ui/kit/OnScreenRefresh.h"

class QLabel;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CompareFilterBar;
class CompareFolderColumn;
class CompareProgressStrip;
class FolderCompareFileOverviewView;
class PaintedButton;
class SmallSpinner;

// Compares two folder trees of a shoot: the left (capture) and right (output) folders, chosen
// with a folder panel or dropped on a column, the Compare and Clear buttons, the issue filters,
// both trees with their states and file lines, and the report under them. The comparison, the
// trees' loading and the report are the view model's; this view keeps the roots as shown, the
// trees as loaded, expansion and filters, and derives its lines again only when those or the
// report change.
class FolderComparePopover final : public QWidget {
    Q_OBJECT

public:
    explicit FolderComparePopover(DockViewModel& viewModel, QWidget* parent = nullptr);
    // Its heading, and the name its window reads by.
    static QString title();
    ~FolderComparePopover() override;

    // Runs when the popover is shown: refreshes the folders and reloads the roots, but only
    // when the session's folders or the compare roots changed since the last time.
    void prepareFoldersIfNeeded();

    void setCompareRoot(CompareColumnSide side, const std::string& path);
    void chooseFolder(CompareColumnSide side);
    void clearComparison();
    void runComparison();

    const std::optional<std::string>& rootPath(CompareColumnSide side) const {
        return side == CompareColumnSide::left ? captureRootPath_ : outputRootPath_;
    }
    const std::vector<FolderNode>& nodes(CompareColumnSide side) const {
        return side == CompareColumnSide::left ? captureNodes_ : outputNodes_;
    }
    const CompareExpansion& expansion() const { return expansion_; }
    const std::set<FolderCompareIssueFilter>& activeFilters() const { return activeFilters_; }
    bool isPreparingFolders() const { return isPreparingFolders_; }
    bool canCompare() const;
    // How often the lines were derived; a change signal that changes nothing derives none.
    int derivationCount() const { return derivationCount_; }

    CompareFolderColumn& column(CompareColumnSide side) const;
    CompareFilterBar& filterBar() const { return *filterBar_; }
    QWidget& filterGroup() const { return *filterGroup_; }
    PaintedButton& clearButton() const { return *clearButton_; }
    PaintedButton& compareButton() const { return *compareButton_; }
    CompareProgressStrip& progressStrip() const { return *progress_; }
    QLabel& placeholder() const { return *placeholder_; }
    FolderCompareFileOverviewView& reportView() const { return *report_; }

private:
    void loadCompareRoots();
    void loadNodes(CompareColumnSide side);
    void resetExpansion();
    void stateChanged();
    void modelChanged();
    // Runs `changes` (a new root: its nodes, a fresh expansion and the view model's own
    // change) and derives the lines once after them, not after each.
    void changeTogether(const std::function<void()>& changes);
    void derive();
    void refreshChrome();
    std::vector<CompareColumnLine> linesFor(CompareColumnSide side) const;
    const FolderCompareReport* liveReport() const;
    const FolderCompareReport* shownReport() const;

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    platform::TimerHandle preparation_;
    platform::DismissChooser dismissChooser_;

    std::optional<std::string> captureRootPath_;
    std::optional<std::string> outputRootPath_;
    std::vector<FolderNode> captureNodes_;
    std::vector<FolderNode> outputNodes_;
    CompareExpansion expansion_;
    std::set<FolderCompareIssueFilter> activeFilters_;
    bool isPreparingFolders_ = false;
    std::string initializedSummaryPaths_;
    // The root each side's tree is loading for.
    std::array<std::optional<std::string>, 2> loading_;

    // What the lines were last derived from.
    std::uint64_t localVersion_ = 0;
    std::optional<std::tuple<std::uint64_t, std::uint64_t, bool, bool>> derivedFrom_;
    int derivationCount_ = 0;
    int changeDepth_ = 0;
    bool changedMeanwhile_ = false;

    QWidget* filterGroup_;
    CompareFilterBar* filterBar_;
    PaintedButton* clearButton_;
    PaintedButton* compareButton_;
    SmallSpinner* compareSpinner_;
    CompareProgressStrip* progress_;
    QLabel* placeholder_;
    QWidget* columns_;
    CompareFolderColumn* left_;
    CompareFolderColumn* right_;
    FolderCompareFileOverviewView* report_;
};

}  // namespace lumora::ui
