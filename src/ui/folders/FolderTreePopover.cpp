/*
 * Shows a folder tree as a fixed-width column with a header, either a hint or the row list, and a
 * formats band below. Data enters through setInputs, which stores it and calls rebuild when
 * something visible changed; toggling and resetting the expansion end in the same rebuild. The
 * entries point into the nodes held in inputs_, and the list is given a pointer to those entries,
 * so a new tree must be followed by new entries and then by setRows. Row actions travel the other
 * way, from the list through callbacks to whatever inputs_ holds at that moment.
 */
#include "ui/folders/FolderTreePopover.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/SystemColors.h"
#include "ui/folders/FolderNodeRowList.h"
#include "ui/folders/FolderViewText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// Measures the primary screen without the space that panels and docks reserve. With no screen the
// result is absent, and folderTreeViewportHeight falls back to its own starting height.
std::optional<double> folderTreeScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return screen->availableGeometry().height();
}

}  // namespace

FolderTreePopover::FolderTreePopover(QWidget* parent)
    : QWidget(parent),
      headerTitle_(new PopoverHeader(QString(), this)),
      totalBlock_(new QWidget(this)),
      totalValue_(new QLabel(totalBlock_)),
      emptyHint_(new QLabel(QStringLiteral("Open a Capture One session to browse folders."), this)),
      list_(new FolderNodeRowList(this)),
      formats_(new FolderRootFormatsSection(this)) {
    setObjectName(QStringLiteral("FolderTreePopover"));
    fillWithPopoverBackground(*this);
    // With the width fixed, the adjustSize call at the end of rebuild can change only the height.
    setFixedWidth(590);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(headerTitle_);
    header->addStretch(1);
    auto* totalLayout = new QVBoxLayout(totalBlock_);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    totalLayout->setSpacing(3);
    auto* totalCaption = new QLabel(QStringLiteral("Selects total"), totalBlock_);
    totalCaption->setFont(systemFont(10, QFont::DemiBold));
    setTextColour(*totalCaption, white(0.55));
    totalCaption->setAlignment(Qt::AlignRight);
    QFont totalFont = systemFont(15, QFont::Bold);
    totalFont.setStyleHint(QFont::Monospace);
    totalValue_->setFont(totalFont);
    setTextColour(*totalValue_, toQColor(systemGreen));
    totalValue_->setAlignment(Qt::AlignRight);
    totalLayout->addWidget(totalCaption);
    totalLayout->addWidget(totalValue_);
    totalBlock_->setAccessibleName(QStringLiteral("Selects total"));
    header->addWidget(totalBlock_);
    layout->addLayout(header);
    emptyHint_->setFont(systemFont(12, QFont::Medium));
    setTextColour(*emptyHint_, white(0.5));
    emptyHint_->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(emptyHint_);
    layout->addWidget(list_);
    layout->addWidget(formats_);
    // Installed once and never replaced: the callbacks read inputs_ when they run, so setInputs
    // can swap the actions without touching the list. Each optional action is tested first because
    // calling an empty std::function throws.
    list_->setActions({.toggleExpanded = [this](const std::string& id) { toggleExpansion(id); },
                       .select =
                           [this](const std::string& path) {
                               if (inputs_.select) {
                                   inputs_.select(path);
                               }
                           },
                       .showFolderInCaptureOne =
                           [this](const std::string& path) {
                               if (inputs_.showFolderInCaptureOne) {
                                   inputs_.showFolderInCaptureOne(path);
                               }
                           },
                       .reveal =
                           [this](const std::string& path) {
                               if (inputs_.reveal) {
                                   inputs_.reveal(path);
                               }
                           }});
    // Inputs are still empty here, so this first pass shows the hint and hides the list, the total
    // and the formats band.
    rebuild();
}

// The child widgets are plain pointers, but each has this popover as an ancestor, so Qt deletes
// them and nothing is released here.
FolderTreePopover::~FolderTreePopover() = default;

void FolderTreePopover::setInputs(Inputs inputs) {
    // All comparisons must happen before inputs_ is overwritten below. Roots are compared by id
    // alone, so new counts inside the same roots cause a redraw but leave the user's open folders
    // as they are.
    const bool rootsChanged =
        folderTreeRootNodeIDsKey(inputs.nodes) != folderTreeRootNodeIDsKey(inputs_.nodes);
    const bool selectionChanged = inputs.selectedPath != inputs_.selectedPath;
    const bool contentChanged =
        rootsChanged || selectionChanged || inputs.nodes != inputs_.nodes ||
        inputs.formatCount != inputs_.formatCount || inputs.selectsTotal != inputs_.selectsTotal ||
        inputs.title != inputs_.title || inputs.showsSelectsTotal != inputs_.showsSelectsTotal ||
        inputs.defaultOpenFolderNames != inputs_.defaultOpenFolderNames ||
        inputs.accent != inputs_.accent;
    if (!contentChanged) {
        // The rows point into the tree held now; only the actions are taken.
        inputs_.reset = std::move(inputs.reset);
        inputs_.select = std::move(inputs.select);
        inputs_.showFolderInCaptureOne = std::move(inputs.showFolderInCaptureOne);
        inputs_.reveal = std::move(inputs.reveal);
        return;
    }
    // From here until rebuild has run, entries_ still points into the tree that was just replaced,
    // so nothing in between may read the entries.
    inputs_ = std::move(inputs);
    // A change of defaultOpenFolderNames alone does not get here: an expansion already stored
    // stays, and the new names count at the next reset.
    if (rootsChanged || selectionChanged) {
        expandedNodeIDs_ =
            defaultExpandedFolderNodeIDs(inputs_.nodes, inputs_.defaultOpenFolderNames);
    }
    rebuild();
}

void FolderTreePopover::resetExpansion() {
    expandedNodeIDs_ = defaultExpandedFolderNodeIDs(inputs_.nodes, inputs_.defaultOpenFolderNames);
    rebuild();
}

std::set<std::string> FolderTreePopover::expandedNodeIDs() const {
    // Nothing is stored until the first reset, toggle or change of roots or selection; until then
    // the default is worked out from the current inputs on each call.
    return expandedNodeIDs_.value_or(
        defaultExpandedFolderNodeIDs(inputs_.nodes, inputs_.defaultOpenFolderNames));
}

void FolderTreePopover::toggleExpansion(const std::string& nodeID) {
    // Starting from the effective set keeps the default folders open on the very first toggle.
    // Erasing returns 0 when the id was absent, which means the folder was closed and must be
    // opened. Ids of folders below a closed one stay in the set, so reopening it shows them as
    // they were.
    auto expanded = expandedNodeIDs();
    if (expanded.erase(nodeID) == 0) {
        expanded.insert(nodeID);
    }
    expandedNodeIDs_ = std::move(expanded);
    rebuild();
}

std::optional<QString> FolderTreePopover::selectsTotalText() const {
    if (!inputs_.showsSelectsTotal) {
        return std::nullopt;
    }
    // Reads back what rebuild last wrote, so a missing total comes out as "Unavailable" and not as
    // an absent value.
    return totalValue_->text();
}

bool FolderTreePopover::showsFormatsSection() const {
    // isHidden reports the section's own setting, so the answer holds even while the popover
    // itself is not on screen; isVisible would be false then.
    return !formats_->isHidden();
}

void FolderTreePopover::rebuild() {
    headerTitle_->setTitle(qt(inputs_.title));
    totalBlock_->setVisible(inputs_.showsSelectsTotal);
    // A total of 0 is shown as a number; only an absent one reads "Unavailable".
    const QString total =
        inputs_.selectsTotal ? groupedText(*inputs_.selectsTotal) : QStringLiteral("Unavailable");
    totalValue_->setText(total);
    updateAccessibleDescription(*totalBlock_, total);
    const bool hasNodes = !inputs_.nodes.empty();
    emptyHint_->setVisible(!hasNodes);
    list_->setVisible(hasNodes);
    formats_->setVisible(hasNodes && inputs_.formatCount.has_value());
    // One copy of the set builds the entries and goes to the list, so the open marks and the rows
    // that follow them agree. The entries are refilled before setRows, which gets their address.
    const auto expanded = expandedNodeIDs();
    entries_ = visibleFolderTreeEntries(inputs_.nodes, expanded);
    list_->setRows(&entries_, expanded, inputs_.selectedPath, inputs_.formatCount);
    updateAccessibleName(*list_, qt(inputs_.title));
    list_->setFocusMarkColor(inputs_.accent);
    list_->setFixedHeight(static_cast<int>(folderTreeViewportHeight(
        entries_.size(), inputs_.formatCount.has_value(), folderTreeScreenHeight())));
    if (inputs_.formatCount) {
        formats_->setCount(*inputs_.formatCount);
    }
    // Comes last, since the height depends on which parts are visible and on the list height fixed
    // above.
    adjustSize();
}

}  // namespace lumora::ui
