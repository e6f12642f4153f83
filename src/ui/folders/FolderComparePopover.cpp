/*
 * Lets the user choose two folders, compare them and browse the result in two filtered columns
 * above a report card. Edits to the roots, trees, expansion or filters held here go through
 * stateChanged, and changes of the view model through modelChanged. From there derive rebuilds the
 * columns, filter bar and report card if its key has changed, and refreshChrome then sets
 * visibility, progress and buttons. Steps that change several things run inside changeTogether, so
 * they cause one rebuild. The roots are kept both here and in the view model, which must know a
 * root before its tree is loaded.
 */
#include "ui/folders/FolderComparePopover.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "folders/FolderPaths.h"
#include "platform/Workspace.h"
#include "ui/FolderComparePopoverRules.h"
#include "ui/ThemePalette.h"
#include "ui/folders/CompareFilterBar.h"
#include "ui/folders/CompareFolderColumn.h"
#include "ui/folders/CompareProgressStrip.h"
#include "ui/folders/FolderCompareFileOverviewView.h"
#include "ui/folders/FolderViewText.h"
#include "ui/folders/PaintedButton.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

CompareSide folderComparePopoverSide(CompareColumnSide side) {
    return side == CompareColumnSide::left ? CompareSide::capture : CompareSide::output;
}

// The height left after what the system reserves, such as a taskbar. Without a screen it is empty,
// and compareColumnsHeight is handed that as it is.
std::optional<double> folderComparePopoverScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return screen->availableGeometry().height();
}

QColor folderComparePopoverAccent(const DockViewModel& viewModel) {
    return toQColor(accentColor(viewModel.settings().state().orvoSettings.themeColor));
}

}  // namespace

// The lambdas given to the widgets use members that are created later in this list, so they may
// run only after construction has got past those. The compare button's painter, for one, reads
// compareSpinner_, which itself needs the button as its parent.
FolderComparePopover::FolderComparePopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      filterGroup_(new QWidget(this)),
      filterBar_(new CompareFilterBar(
          [this](FolderCompareIssueFilter filter) {
              // A toggle: erase returns 0 when the filter wasn't active, and in that case it is
              // switched on.
              if (activeFilters_.erase(filter) == 0) {
                  activeFilters_.insert(filter);
              }
              stateChanged();
          },
          filterGroup_)),
      clearButton_(new PaintedButton(
          [](QPainter& painter, const QRectF& rect, const PaintedButton&) {
              drawCapsule(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), white(0.075), white(0.1));
              drawLine(painter, rect, QStringLiteral("Clear"), systemFont(11, QFont::Black),
                       white(0.72), Qt::AlignHCenter);
          },
          QSize(64, 28), this)),
      compareButton_(new PaintedButton(
          [this](QPainter& painter, const QRectF& rect, const PaintedButton& button) {
              drawCapsule(painter, rect, folderComparePopoverAccent(viewModel_));
              // The label gives way to the spinner, which sits on the same spot while a comparison
              // runs.
              if (!compareSpinner_->isVisible()) {
                  drawLine(painter, rect, QStringLiteral("Compare"), systemFont(11, QFont::Black),
                           QColor::fromRgbF(0, 0, 0, 0.86f), Qt::AlignHCenter);
              }
              (void)button;
          },
          QSize(84, 28), this)),
      compareSpinner_(new SmallSpinner(compareButton_)),
      progress_(new CompareProgressStrip(this)),
      placeholder_(new QLabel(
          QStringLiteral("Choose or drop left and right folders before running compare."), this)),
      columns_(new QWidget(this)),
      left_(new CompareFolderColumn(columns_)),
      right_(new CompareFolderColumn(columns_)),
      report_(new FolderCompareFileOverviewView(this)) {
    setObjectName(QStringLiteral("FolderComparePopover"));
    fillWithPopoverBackground(*this);
    // 1080 for the content plus the layout's margins of 7 on both sides.
    setFixedWidth(1080 + 14);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new PopoverHeader(title(), this));
    auto* filterLayout = new QHBoxLayout(filterGroup_);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(10);
    auto* filtersCaption = new QLabel(QStringLiteral("Filters"), filterGroup_);
    filtersCaption->setFont(trackedFont(10, QFont::Black, 0.5, true));
    setTextColour(*filtersCaption, white(0.58));
    filterLayout->addWidget(filtersCaption);
    filterLayout->addWidget(filterBar_);
    header->addWidget(filterGroup_);
    header->addStretch(1);
    // The painters above draw their own labels and don't read these texts, so a label has to be
    // changed in both places.
    clearButton_->setText(QStringLiteral("Clear"));
    compareButton_->setText(QStringLiteral("Compare"));
    // Puts the spinner's corner at 37, 9, which is 5 short of the button's centre on both axes.
    compareSpinner_->move(84 / 2 - 5, 28 / 2 - 5);
    header->addWidget(clearButton_);
    header->addWidget(compareButton_);
    layout->addLayout(header);
    layout->addWidget(progress_);

    placeholder_->setFont(systemFont(12, QFont::Medium));
    placeholder_->setWordWrap(true);
    setTextColour(*placeholder_, white(0.52));
    placeholder_->setContentsMargins(10, 10, 10, 10);
    placeholder_->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(255, 255, 255, 14); border-radius: 10px; }"));
    layout->addWidget(placeholder_);

    auto* columnLayout = new QHBoxLayout(columns_);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    columnLayout->addWidget(left_, 1);
    columnLayout->addWidget(right_, 1);
    layout->addWidget(columns_);
    layout->addWidget(report_);

    connect(clearButton_, &QAbstractButton::clicked, this, [this] { clearComparison(); });
    connect(compareButton_, &QAbstractButton::clicked, this, [this] { runComparison(); });

    // side is captured by value, since the actions outlive the loop. File rows and metadata
    // filters are toggled by node id without a side, unlike the folder expansion.
    for (const auto side : {CompareColumnSide::left, CompareColumnSide::right}) {
        column(side).setActions({
            .chooseFolder = [this, side] { chooseFolder(side); },
            .dropFolder = [this, side](const std::string& path) { setCompareRoot(side, path); },
            .toggleExpanded =
                [this, side](const std::string& id) {
                    expansion_.toggleExpanded(side, id);
                    stateChanged();
                },
            .toggleFileRows =
                [this](const std::string& id) {
                    expansion_.toggleFileRows(id);
                    stateChanged();
                },
            .toggleMetadataFilter =
                [this](const std::string& id, CompareMetadataFilter filter) {
                    expansion_.toggleMetadataFilter(id, filter);
                    stateChanged();
                },
            .showFolderInCaptureOne =
                [this](const std::string& path) {
                    viewModel_.folders().showFolderInCaptureOne(path);
                },
            .showFileInCaptureOne =
                [this](const std::string& path) {
                    viewModel_.folders().showFileInCaptureOne(path);
                },
            .reveal =
                [this](const std::string& path) {
                    viewModel_.systemWorkspace().revealInFileManager({std::filesystem::path(path)});
                },
        });
    }

    onScreenRefresh_ =
        OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { modelChanged(); });
    // Shows the present state at once instead of waiting for the first change.
    modelChanged();
}

// The completion of the preparation holds a bare this, so it is cancelled before the members go.
// dismissChooser_ is set while a chooser is open; the choosing flag is lowered here because the
// chooser's own callback returns early once the popover is gone.
FolderComparePopover::~FolderComparePopover() {
    preparation_.cancel();
    if (dismissChooser_) {
        dismissChooser_();
        viewModel_.folders().setChoosingCompareFolder(false);
    }
}

QString FolderComparePopover::title() {
    return QStringLiteral("Compare Folders");
}

CompareFolderColumn& FolderComparePopover::column(CompareColumnSide side) const {
    return side == CompareColumnSide::left ? *left_ : *right_;
}

// The pointer leads into the view model's state, so fetch it afresh instead of keeping it across
// changes. It can still give the previous report while a new comparison runs; shownReport hides
// that one.
const FolderCompareReport* FolderComparePopover::liveReport() const {
    const auto& report = viewModel_.folders().state().folderCompareReport;
    return report ? &*report : nullptr;
}

// Null while a comparison runs, even if an earlier report is still there. The report card and the
// details of the lines use this one, so they don't present old results as current.
const FolderCompareReport* FolderComparePopover::shownReport() const {
    return viewModel_.folders().state().isComparingFolders ? nullptr : liveReport();
}

bool FolderComparePopover::canCompare() const {
    return canCompareFolders(captureRootPath_, outputRootPath_,
                             viewModel_.folders().state().isComparingFolders);
}

// Starts a preparation when one of the four session and compare paths differs from the last call,
// so repeated calls with the same paths do nothing.
void FolderComparePopover::prepareFoldersIfNeeded() {
    const auto& state = viewModel_.folders().state();
    auto signature = compareFoldersPathSignature(
        state.sessionSummary.capturePath, state.sessionSummary.outputPath,
        state.compareCaptureRootPath, state.compareOutputRootPath);
    if (signature == initializedSummaryPaths_) {
        return;
    }
    // Stored before the work starts, so a second call during the preparation returns early.
    initializedSummaryPaths_ = std::move(signature);
    // Raised before the call below, so a completion that runs straight away has the last word and
    // leaves it lowered. An earlier preparation is cancelled because its completion would lower
    // the flag for the new one.
    isPreparingFolders_ = true;
    preparation_.cancel();
    preparation_ = viewModel_.folders().prepareCompareFolders([this] {
        loadCompareRoots();
        isPreparingFolders_ = false;
        refreshChrome();
    });
    refreshChrome();
}

// Holds back modelChanged while changes runs and calls it once at the end if something asked for
// it. Calls may nest; the outermost one does the refresh. Setting a root, for example, goes
// through stateChanged in loadNodes and again in resetExpansion, yet derives once. If changes
// returns without touching anything, there is no refresh.
void FolderComparePopover::changeTogether(const std::function<void()>& changes) {
    ++changeDepth_;
    changes();
    if (--changeDepth_ == 0 && changedMeanwhile_) {
        changedMeanwhile_ = false;
        modelChanged();
    }
}

// Picks each root from the first source that has one: the view model's compare root, then the
// report's root. The left side falls back further to the session document's folder, while the
// right side may stay empty. During a comparison it changes nothing, so the roots being compared
// stay as they are.
void FolderComparePopover::loadCompareRoots() {
    changeTogether([this] {
        auto& folders = viewModel_.folders();
        const auto& state = folders.state();
        if (state.isComparingFolders) {
            return;
        }
        const auto* report = liveReport();
        captureRootPath_ = state.compareCaptureRootPath;
        if (!captureRootPath_ && report != nullptr) {
            captureRootPath_ = report->captureRootPath;
        }
        if (!captureRootPath_) {
            captureRootPath_ = folders.sessionDocumentFolderPath();
        }
        outputRootPath_ = state.compareOutputRootPath;
        if (!outputRootPath_ && report != nullptr) {
            outputRootPath_ = report->outputRootPath;
        }
        // The view model loads a column's tree for its own root, so both keep the same.
        if (state.compareCaptureRootPath != captureRootPath_) {
            folders.setCompareCaptureRootPath(captureRootPath_);
        }
        if (state.compareOutputRootPath != outputRootPath_) {
            folders.setCompareOutputRootPath(outputRootPath_);
        }
        loadNodes(CompareColumnSide::left);
        loadNodes(CompareColumnSide::right);
        expansion_.fileMetadataFilters.clear();
        activeFilters_.clear();
        resetExpansion();
    });
}

// Empties the side's tree at once and fills it when the view model answers. Without a root the
// tree stays empty and no load is started.
void FolderComparePopover::loadNodes(CompareColumnSide side) {
    const auto& root = rootPath(side);
    auto& nodes = side == CompareColumnSide::left ? captureNodes_ : outputNodes_;
    auto& loading = loading_[side == CompareColumnSide::left ? 0 : 1];
    nodes.clear();
    loading.reset();
    if (!root || root->empty()) {
        stateChanged();
        return;
    }
    // Set before the load starts, so an answer that comes at once can clear it again.
    loading = *root;
    // The answer may come after the popover is gone or the side has moved on, hence the guarded
    // pointer and the copied path. If a side goes from /a to /b while /a is loading, the answer
    // for /a finds /b as the root and is dropped.
    viewModel_.folders().loadCompareFolderNodes(
        folderComparePopoverSide(side), *root,
        [self = QPointer<FolderComparePopover>(this), side,
         path = *root](std::vector<FolderNode> loaded) {
            if (self.isNull() || self->rootPath(side) != path) {
                return;
            }
            (side == CompareColumnSide::left ? self->captureNodes_ : self->outputNodes_) =
                std::move(loaded);
            self->loading_[side == CompareColumnSide::left ? 0 : 1].reset();
            self->resetExpansion();
        });
    stateChanged();
}

// The expansion is worked out from both trees, so it is reset when either one arrives, not just
// for the side that changed.
void FolderComparePopover::resetExpansion() {
    expansion_.reset(captureNodes_, outputNodes_);
    stateChanged();
}

void FolderComparePopover::setCompareRoot(CompareColumnSide side, const std::string& path) {
    changeTogether([&] {
        (side == CompareColumnSide::left ? captureRootPath_ : outputRootPath_) = path;
        // Told before loadNodes, which asks the view model for this root's tree.
        viewModel_.folders().chooseCompareRoot(folderComparePopoverSide(side), path);
        loadNodes(side);
        expansion_.fileMetadataFilters.clear();
        activeFilters_.clear();
        resetExpansion();
    });
}

// Opens the folder chooser and returns; the root changes later in the callback. Cancelling gives
// no path and leaves both roots as they were.
void FolderComparePopover::chooseFolder(CompareColumnSide side) {
    auto& folders = viewModel_.folders();
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::folder;
    request.message = side == CompareColumnSide::left
                          ? "Choose the left folder to compare."
                          : "Choose the right folder to compare against.";
    request.prompt = "Use Folder";
    request.canCreateFolders = false;
    if (const auto start = initialComparePanelDirectory(captureRootPath_, outputRootPath_)) {
        request.startFolder = *start;
    }
    folders.setChoosingCompareFolder(true);
    folders.setFolderComparePopoverOpen(true);
    dismissChooser_ = viewModel_.fileChooser().choose(
        request, [self = QPointer<FolderComparePopover>(this),
                  side](std::optional<std::filesystem::path> chosen) {
            if (self.isNull()) {
                return;
            }
            // The chooser has finished, so the destructor must not dismiss it.
            self->dismissChooser_ = {};
            auto& controller = self->viewModel_.folders();
            // Marked open before the choosing flag drops, so there is no moment in between when
            // neither holds.
            controller.setFolderComparePopoverOpen(true);
            controller.setChoosingCompareFolder(false);
            if (chosen && !chosen->empty()) {
                self->setCompareRoot(side, folders::standardized(chosen->string()));
            }
        });
}

// If the view model declines to clear, nothing here changes. Otherwise the left side returns to
// the session document's folder and the right side has no root, so its loadNodes call just empties
// the tree.
void FolderComparePopover::clearComparison() {
    auto& folders = viewModel_.folders();
    changeTogether([&] {
        if (!folders.clearFolderCompare()) {
            return;
        }
        captureRootPath_ = folders.sessionDocumentFolderPath();
        outputRootPath_.reset();
        loadNodes(CompareColumnSide::left);
        loadNodes(CompareColumnSide::right);
        expansion_.fileMetadataFilters.clear();
        activeFilters_.clear();
        resetExpansion();
    });
}

void FolderComparePopover::runComparison() {
    if (!canCompare()) {
        return;
    }
    // Old filters and expansion go before the comparison starts, and the batch shows that together
    // with the running state in one refresh.
    changeTogether([this] {
        activeFilters_.clear();
        resetExpansion();
        viewModel_.folders().compareFolders(captureRootPath_, outputRootPath_, false);
    });
}

// For changes the view model knows nothing about: the higher version makes the key in modelChanged
// differ, which forces a derive.
void FolderComparePopover::stateChanged() {
    ++localVersion_;
    modelChanged();
}

// A change that leaves the key alone costs a refreshChrome and no rebuild of the lines. A report
// that replaces another is noticed through folderCompareSyncRevision, as the last part of the key
// just tells whether there is one.
void FolderComparePopover::modelChanged() {
    if (changeDepth_ > 0) {
        changedMeanwhile_ = true;
        return;
    }
    const auto& state = viewModel_.folders().state();
    const auto key =
        std::make_tuple(localVersion_, state.folderCompareSyncRevision, state.isComparingFolders,
                        state.folderCompareReport.has_value());
    if (derivedFrom_ != key) {
        derivedFrom_ = key;
        derive();
    }
    refreshChrome();
}

// Builds a side's lines: a folder line for each entry that passes expansion and filters, followed
// directly by its file lines if they are open. Lines point at the nodes of the tree instead of
// copying them, so they have to be rebuilt whenever the tree is replaced; loadNodes sees to that
// through stateChanged.
std::vector<CompareColumnLine> FolderComparePopover::linesFor(CompareColumnSide side) const {
    const auto& root = rootPath(side);
    const auto& expanded = expansion_.expanded(side);
    const auto entries = filteredCompareEntries(visibleCompareEntries(nodes(side), expanded), root,
                                                liveReport(), activeFilters_);
    const auto states = compareResultStates(liveReport(), side);
    // Taken from shownReport, unlike the filter and the states above, so the details drop out
    // during a comparison while the states can stay.
    const auto rows = compareRowsByRelativePath(shownReport());
    std::vector<CompareColumnLine> lines;
    lines.reserve(entries.size());
    for (const auto& entry : entries) {
        const auto& node = *entry.node;
        CompareColumnLine line;
        line.node = &node;
        line.depth = entry.depth;
        if (const auto found = states.find(folders::standardized(node.path));
            found != states.end()) {
            line.state = found->second;
        }
        const auto* row = compareRowForNode(rows, node, root);
        line.isExpanded = expanded.contains(node.id);
        line.hasFileRows = node.directCount.fileCount > 0;
        line.isFileExpanded = expansion_.expandedFileNodeIDs.contains(node.id);
        line.counterpartPath = counterpartFolderPath(row, side);
        line.summary = compareMetadataSummary(row, side, compareRelativePath(node.path, root));
        line.activeFilter = expansion_.activeMetadataFilter(node.id);
        // Both are copied out first, as line is moved into the list before its files are added.
        const bool showsFiles = line.isFileExpanded;
        const auto filter = line.activeFilter;
        lines.push_back(std::move(line));
        if (!showsFiles) {
            continue;
        }
        for (auto& file : compareFileRows(row, side, node, filter)) {
            CompareColumnLine fileLine;
            fileLine.kind = CompareColumnLine::Kind::file;
            fileLine.node = &node;
            // Files sit one level below their folder: under a folder at depth 2 they get depth 3.
            fileLine.depth = entry.depth + 1;
            fileLine.file = std::move(file);
            lines.push_back(std::move(fileLine));
        }
    }
    return lines;
}

void FolderComparePopover::derive() {
    ++derivationCount_;
    for (const auto side : {CompareColumnSide::left, CompareColumnSide::right}) {
        auto lines = linesFor(side);
        int visibleFolders = 0;
        // File lines don't count as folders: two folder lines with five file lines between them
        // give 2.
        for (const auto& line : lines) {
            visibleFolders += line.kind == CompareColumnLine::Kind::folder ? 1 : 0;
        }
        const auto& tree = nodes(side);
        column(side).setHeader({
            .title = side == CompareColumnSide::left ? QStringLiteral("Left folder")
                                                     : QStringLiteral("Right folder"),
            .rootPath = rootPath(side),
            .totalFolderCount = compareFolderNodeCount(tree),
            .visibleFolderCount = visibleFolders,
            .rootCount = tree.empty() ? std::nullopt : std::optional(tree.front().count),
            .counterpartFolderLabel = side == CompareColumnSide::left
                                          ? QStringLiteral("Show in right folder")
                                          : QStringLiteral("Show in left folder"),
        });
        // Comes last, since moving the lines away earlier would leave nothing to count for the
        // header.
        column(side).setLines(std::move(lines));
    }
    if (const auto* report = liveReport()) {
        filterBar_->setContent(*report, activeFilters_);
    }
    // During a comparison the card keeps its old content, and refreshChrome hides it.
    if (const auto* report = shownReport()) {
        report_->setReport(*report);
    }
}

// Runs after every unbatched modelChanged and also directly from prepareFoldersIfNeeded, because
// isPreparingFolders_ is not part of the key.
void FolderComparePopover::refreshChrome() {
    const auto& state = viewModel_.folders().state();
    const QColor accent = folderComparePopoverAccent(viewModel_);
    filterGroup_->setVisible(state.folderCompareReport.has_value());
    const bool comparing = state.isComparingFolders;
    for (std::size_t index = 0; index < loading_.size(); ++index) {
        const auto side = index == 0 ? CompareColumnSide::left : CompareColumnSide::right;
        // The answer for a root that has since changed is dropped in loadNodes and so can't clear
        // its mark; without this the progress strip could stay up.
        if (loading_[index] && loading_[index] != rootPath(side)) {
            loading_[index].reset();
        }
    }
    const bool loading = loading_[0].has_value() || loading_[1].has_value();
    progress_->setVisible(isPreparingFolders_ || comparing || loading);
    // A running comparison takes precedence over the folder list message when both apply.
    progress_->setContent(comparing ? QStringLiteral("Comparing folders...")
                                    : QStringLiteral("Refreshing folder list..."),
                          accent);
    compareSpinner_->setVisible(comparing);
    compareButton_->setEnabled(canCompare());
    compareButton_->update();
    // One empty tree is enough, so the hint also shows while a tree is still loading.
    placeholder_->setVisible(captureNodes_.empty() || outputNodes_.empty());
    report_->setVisible(shownReport() != nullptr);
    // Uses liveReport, so starting a comparison with a report in place doesn't by itself resize
    // the columns.
    columns_->setFixedHeight(static_cast<int>(
        compareColumnsHeight(folderComparePopoverScreenHeight(), liveReport() != nullptr)));
}

}  // namespace lumora::ui
