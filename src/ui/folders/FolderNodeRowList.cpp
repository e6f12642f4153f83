/*
 * Paints a folder tree as a list of rows under a heading, and in a second widget the file counts
 * by format. setRows supplies the flattened entries; row 0 is the heading, so entry i sits in row
 * i + 1, and much of the code here shifts between the two. Painting, presses, tooltips and
 * accessibility take their cell rectangles from partIn, so what is drawn and what reacts stay in
 * line. Presses and menu choices go out through the callbacks in actions_; expansion and selection
 * change here when setRows is called again.
 */
#include "ui/folders/FolderNodeRowList.h"

#include <QPainter>
#include <QPainterPath>
#include <filesystem>

#include "model/FileKinds.h"
#include "ui/SystemColors.h"
#include "ui/folders/FolderViewText.h"
#include "ui/folders/MetadataBreakdownPopover.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double folderNodeRowHeight = 31;
constexpr double folderNodeHeadingHeight = 18;
// The column widths serve both the heading and the entry rows, which keeps titles above their
// values.
constexpr double folderNodeFormatsWidth = 142;
constexpr double folderNodeSelectsWidth = 58;
constexpr double folderNodeSizeWidth = 70;
constexpr auto folderNodeBreakdownHelp = "Show rating and color-tag breakdown";
// The chosen folder's orange, which does not follow the theme.
const SrgbColor folderNodeChosenOrange = makeSRGBColor(0.96, 0.55, 0.13);

QString folderRowKey(const std::string& nodeID) {
    // The prefix keeps a folder whose id is "heading" apart from the heading row's own key.
    return QStringLiteral("folder:") + qt(nodeID);
}

}  // namespace

FolderNodeRowList::FolderNodeRowList(QWidget* parent)
    : PaintedRowList(parent), breakdownAnchor_(new QWidget(viewport())) {
    setObjectName(QStringLiteral("FolderNodeRowList"));
    setAccessibleListRole(QAccessible::Tree);
    setSelectionFollowsCurrentRow(true);
    // The anchor lies over the select count while the breakdown is placed there; it lets mouse
    // events through so that presses still reach the list.
    breakdownAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    breakdownAnchor_->hide();
}

FolderNodeRowList::~FolderNodeRowList() = default;

void FolderNodeRowList::setActions(Actions actions) {
    actions_ = std::move(actions);
}

void FolderNodeRowList::setRows(const std::vector<FolderTreeEntry>* entries,
                                std::set<std::string> expanded,
                                std::optional<std::string> selectedPath,
                                std::optional<FolderCount> headerCount) {
    // Just the pointer is kept, so the vector and the nodes it refers to must stay alive and
    // unchanged until the next setRows. Null stands for no entries.
    entries_ = entries;
    expanded_ = std::move(expanded);
    selectedPath_ = std::move(selectedPath);
    headerCount_ = std::move(headerCount);
    // Every folder of the tree, shown or under a closed parent: the roots hold them all.
    treeKeys_.clear();
    // A named std::function lets the lambda call itself for the children. It captures by reference
    // and is used within this call alone.
    const std::function<void(const FolderNode&)> addTree = [&](const FolderNode& node) {
        treeKeys_.insert(folderRowKey(node.id));
        for (const auto& child : node.children) {
            addTree(child);
        }
    };
    if (entries_ != nullptr) {
        for (const auto& entry : *entries_) {
            // Starting from the roots is enough, because the recursion reaches the deeper folders
            // through their parents; an entry of greater depth would be walked twice.
            if (entry.depth == 0) {
                addTree(*entry.node);
            }
        }
    }
    std::vector<double> heights{folderNodeHeadingHeight};
    // resize fills new places only, so the first height stays the heading's. Three entries give
    // 18, 31, 31, 31; null entries leave the heading alone.
    heights.resize(1 + (entries_ != nullptr ? entries_->size() : 0), folderNodeRowHeight);
    setRowHeights(std::move(heights), 2, 0);
}

// Selection goes by path, while expansion and the open breakdown go by node id. An index out of
// range or no chosen path gives false.
bool FolderNodeRowList::isSelected(int entryIndex) const {
    return entries_ != nullptr && entryIndex >= 0 &&
           entryIndex < static_cast<int>(entries_->size()) && selectedPath_ &&
           *selectedPath_ == (*entries_)[entryIndex].node->path;
}

// Splits a row into its cells, in the coordinates of the given rectangle. Indent moves the left
// parts by 18 per level, while the count and size columns stay fixed at the right. For a row from
// 0 to 600 at depth 2, disclosure spans 36 to 50, name 65 to 464, select count 464 to 522 and size
// 522 to 592.
QRectF FolderNodeRowList::partIn(const QRectF& row, const FolderTreeEntry& entry, Part part) const {
    const double left = row.left() + entry.depth * 18;
    if (part == Part::disclosure) {
        return {left, row.top(), 14, row.height()};
    }
    const double bodyRight = row.right() - 8;
    const QRectF size(bodyRight - folderNodeSizeWidth, row.top(), folderNodeSizeWidth,
                      row.height());
    const QRectF selects(size.left() - folderNodeSelectsWidth, row.top(), folderNodeSelectsWidth,
                         row.height());
    if (part == Part::size) {
        return size;
    }
    if (part == Part::selectCount) {
        return selects;
    }
    // Skips the 14 wide disclosure, the gap of 7 before the row's body and 8 of padding inside it.
    const double bodyLeft = left + 14 + 7 + 8;
    // In a narrow list or a deep tree the name part would turn negative, so it shrinks to zero
    // width.
    return {bodyLeft, row.top(), std::max(0.0, selects.left() - bodyLeft), row.height()};
}

// Counts from the right edge with the same margin of 8 and the same widths as partIn, so the
// columns line up; the folders column takes what is left, down to zero.
FolderNodeRowList::HeadingColumns FolderNodeRowList::headingColumns(const QRectF& row) const {
    const QRectF inner = row.adjusted(8, 0, -8, 0);
    const double sizeLeft = inner.right() - folderNodeSizeWidth;
    const double selectsLeft = sizeLeft - folderNodeSelectsWidth;
    const double formatsLeft = selectsLeft - folderNodeFormatsWidth;
    return {.folders = QRectF(inner.left(), row.top(), std::max(0.0, formatsLeft - inner.left()),
                              row.height()),
            .formats = QRectF(formatsLeft, row.top(), folderNodeFormatsWidth, row.height()),
            .selects = QRectF(selectsLeft, row.top(), folderNodeSelectsWidth, row.height()),
            .size = QRectF(sizeLeft, row.top(), folderNodeSizeWidth, row.height())};
}

QRectF FolderNodeRowList::partRect(int entryIndex, Part part) const {
    if (entries_ == nullptr || entryIndex < 0 || entryIndex >= static_cast<int>(entries_->size())) {
        return {};
    }
    // The shift by one skips the heading row.
    return partIn(rowRect(entryIndex + 1), (*entries_)[entryIndex], part);
}

void FolderNodeRowList::paintRow(QPainter& painter, int row, const QRectF& rect) {
    const QFont headingFont = trackedFont(9.2, QFont::Bold, 0.8, true);
    if (row == 0) {
        const auto columns = headingColumns(rect);
        const QRectF inner = rect.adjusted(8, 0, -8, 0);
        const double sizeLeft = columns.size.left();
        const double selectsLeft = columns.selects.left();
        const double formatsLeft = columns.formats.left();
        const QString folders = groupedText(headerCount_ ? headerCount_->folderCount : 0);
        const QString images = groupedText(headerCount_ ? headerCount_->imageCount : 0);
        QFontMetricsF metrics(headingFont);
        const QString foldersTitle = QStringLiteral("Folders");
        // Measured in capitals, so the count that follows starts 4 past the capitals' width.
        const double foldersWidth = metrics.horizontalAdvance(foldersTitle.toUpper());
        drawLine(painter, QRectF(inner.left(), rect.top(), foldersWidth, rect.height()),
                 foldersTitle, headingFont, white(0.38), Qt::AlignLeft);
        drawLine(
            painter,
            QRectF(inner.left() + foldersWidth + 4, rect.top(),
                   std::max(0.0, formatsLeft - inner.left() - foldersWidth - 4), rect.height()),
            folders, headingFont, white(0.58), Qt::AlignLeft);
        // The count takes the right end of the formats column and its title stops 4 before it.
        // With a count 20 wide, the title gets 142 - 20 - 4 = 118.
        const double imagesWidth = metrics.horizontalAdvance(images);
        drawLine(painter,
                 QRectF(formatsLeft, rect.top(), folderNodeFormatsWidth - imagesWidth - 4,
                        rect.height()),
                 QStringLiteral("Images / formats"), headingFont, white(0.38), Qt::AlignRight);
        drawLine(painter, QRectF(selectsLeft - imagesWidth, rect.top(), imagesWidth, rect.height()),
                 images, headingFont, white(0.58), Qt::AlignRight);
        drawLine(painter, QRectF(selectsLeft, rect.top(), folderNodeSelectsWidth, rect.height()),
                 QStringLiteral("Selects"), headingFont, toQColor(systemGreen, 0.78),
                 Qt::AlignRight);
        drawLine(painter, QRectF(sizeLeft, rect.top(), folderNodeSizeWidth, rect.height()),
                 QStringLiteral("Size"), headingFont, white(0.38), Qt::AlignRight);
        return;
    }
    const int index = row - 1;
    // No range check here: the row count was set from the same entries in setRows, so this holds
    // as long as that vector has not changed since.
    const auto& entry = (*entries_)[index];
    const auto& node = *entry.node;
    const QRectF disclosure = partIn(rect, entry, Part::disclosure);
    // A folder without children shows a folder symbol in place of the chevron, matching
    // rowPressed, where its disclosure does nothing.
    if (!node.children.empty()) {
        drawSymbol(painter, disclosure,
                   expanded_.contains(node.id) ? "chevron.down" : "chevron.right", 10, white(0.38));
    } else {
        drawSymbol(painter, disclosure, "folder", 11, white(0.38));
    }
    const QRectF body(disclosure.right() + 7, rect.top(), rect.right() - disclosure.right() - 7,
                      rect.height());
    if (isSelected(index)) {
        // The half pixel inset centres the 1 wide outline on whole pixels. The shape covers the
        // body and leaves the disclosure outside.
        const auto shape = roundedShape(body.adjusted(0.5, 0.5, -0.5, -0.5), 8);
        painter.fillPath(shape, toQColor(folderNodeChosenOrange, 0.14));
        painter.setPen(QPen(toQColor(folderNodeChosenOrange, 0.58), 1));
        painter.drawPath(shape);
    }
    const QRectF name = partIn(rect, entry, Part::name);
    // The formats text lies in the right 142 of the name part, not in a part of its own, so a
    // press on it counts as a press on the name. With a name part from 65 to 464, the formats
    // start at 322 and the name's text ends at 315.
    const QRectF formats(name.right() - folderNodeFormatsWidth, rect.top(), folderNodeFormatsWidth,
                         rect.height());
    drawLine(painter,
             QRectF(name.left(), rect.top(), std::max(0.0, formats.left() - 7 - name.left()),
                    rect.height()),
             qt(node.name), systemFont(12.8, QFont::Medium), white(0.54), Qt::AlignLeft);
    drawLine(painter, formats, qt(node.count.formatBreakdownInline()),
             systemFont(11.6, QFont::DemiBold), white(0.54), Qt::AlignRight);
    drawLine(painter, partIn(rect, entry, Part::selectCount),
             groupedText(displayedSelectCount(node)), systemFont(11.6, QFont::DemiBold),
             toQColor(systemGreen, 0.92), Qt::AlignRight);
    drawLine(painter, partIn(rect, entry, Part::size), qt(formattedByteCount(node.count.byteCount)),
             systemFont(11.6, QFont::Medium), white(0.38), Qt::AlignRight);
}

// Row 0 gives index -1 and so the heading's key, as does a row past the end.
QString FolderNodeRowList::accessibleRowKey(int row) const {
    const int index = row - 1;
    if (entries_ == nullptr || index < 0 || index >= static_cast<int>(entries_->size())) {
        return QStringLiteral("heading");
    }
    return folderRowKey((*entries_)[index].id());
}

bool FolderNodeRowList::keepsAccessibleRowKey(const QString& key) const {
    // Looks in the whole tree, not just the listed entries, so a folder hidden under a closed
    // parent keeps its key and one that left the tree does not.
    return treeKeys_.contains(key);
}

bool FolderNodeRowList::isRowFocusable(int row) const {
    return row > 0;
}

PaintedRowAccessibility FolderNodeRowList::accessibleRow(int row) const {
    PaintedRowAccessibility accessible;
    // The rectangles reported are relative to the row's own top left corner, so the row is rebuilt
    // at the origin with its present size.
    const QRectF local(QPointF(), rowRect(row).size());
    if (row == 0) {
        const auto columns = headingColumns(local);
        accessible.role = QAccessible::Row;
        accessible.parts = {
            {.role = QAccessible::ColumnHeader,
             .name = QStringLiteral("Folders"),
             .value = groupedText(headerCount_ ? headerCount_->folderCount : 0),
             .rect = columns.folders},
            {.role = QAccessible::ColumnHeader,
             .name = QStringLiteral("Images / formats"),
             .value = groupedText(headerCount_ ? headerCount_->imageCount : 0),
             .rect = columns.formats},
            {.role = QAccessible::ColumnHeader,
             .name = QStringLiteral("Selects"),
             .rect = columns.selects},
            {.role = QAccessible::ColumnHeader,
             .name = QStringLiteral("Size"),
             .rect = columns.size},
        };
        return accessible;
    }
    const int index = row - 1;
    // A row past the entries comes back with default values instead of reading out of range.
    if (entries_ == nullptr || index < 0 || index >= static_cast<int>(entries_->size())) {
        return accessible;
    }
    const auto& entry = (*entries_)[index];
    const auto& node = *entry.node;
    const QString name = qt(node.name);
    accessible.role = QAccessible::TreeItem;
    accessible.name = name;
    // The chosen folder is reported through the checked flag, by the same test that draws the
    // orange outline.
    accessible.isChecked = isSelected(index);
    accessible.hasContextMenu = true;
    // Without children neither the toggle area nor the expanded state is set, so a leaf is not
    // offered as something to open.
    if (!node.children.empty()) {
        accessible.toggleRect = partIn(local, entry, Part::disclosure);
        accessible.isExpanded = expanded_.contains(node.id);
    }
    // The three buttons cover the same areas rowPressed reacts to. The formats text is the name
    // button's value because it is drawn inside that part.
    accessible.parts = {
        {.role = QAccessible::Button,
         .name = name,
         .value = qt(node.count.formatBreakdownInline()),
         .rect = partIn(local, entry, Part::name),
         .isPressable = true},
        {.role = QAccessible::Button,
         .name = QStringLiteral("Show metadata breakdown for ") + name,
         .value = groupedText(displayedSelectCount(node)),
         .help = QString::fromLatin1(folderNodeBreakdownHelp),
         .rect = partIn(local, entry, Part::selectCount),
         .isPressable = true},
        {.role = QAccessible::Button,
         .name = qt(formattedByteCount(node.count.byteCount)),
         .rect = partIn(local, entry, Part::size),
         .isPressable = true},
    };
    return accessible;
}

// The point is relative to the row, so the parts are laid out from the origin. The 15 wide gap
// between disclosure and name and the margin of 8 at the right belong to no part, and a press
// there does nothing.
void FolderNodeRowList::rowPressed(int row, QPointF point, Qt::MouseButton button) {
    if (row == 0 || button != Qt::LeftButton || entries_ == nullptr) {
        return;
    }
    const int index = row - 1;
    const auto& entry = (*entries_)[index];
    const QRectF local(0, 0, rowRect(row).width(), rowRect(row).height());
    if (partIn(local, entry, Part::disclosure).contains(point)) {
        // A press on a leaf's symbol ends in this branch and does not select the folder.
        if (!entry.node->children.empty() && actions_.toggleExpanded) {
            actions_.toggleExpanded(entry.node->id);
        }
    } else if (partIn(local, entry, Part::selectCount).contains(point)) {
        toggleBreakdown(index);
    } else if (partIn(local, entry, Part::name).contains(point) ||
               partIn(local, entry, Part::size).contains(point)) {
        if (actions_.select) {
            actions_.select(entry.node->path);
        }
    }
}

void FolderNodeRowList::toggleBreakdown(int entryIndex) {
    const auto& node = *(*entries_)[entryIndex].node;
    // Pressing the count of the folder whose breakdown is open closes it; a press on another
    // folder's count goes on and moves the popover there.
    if (breakdown_ != nullptr && breakdown_->isPresented() && breakdownNodeID_ == node.id) {
        breakdown_->setPresented(false);
        breakdownNodeID_.reset();
        return;
    }
    // Placed before the popover is presented, since the popover is attached to this anchor and
    // should appear beside the pressed count.
    breakdownAnchor_->setGeometry(partRect(entryIndex, Part::selectCount).toRect());
    if (breakdown_ == nullptr) {
        breakdown_ = new Popover(breakdownAnchor_, PopoverEdge::right);
        // Clears the id when the popover reports that it closed, including a close that did not
        // start here, so no folder stays marked as having an open breakdown.
        breakdown_->setOpenFlagWriter([this](bool open) {
            if (!open) {
                breakdownNodeID_.reset();
            }
        });
    }
    // Closing comes first because it can run the writer above, which clears breakdownNodeID_; were
    // the id set earlier, it could be lost.
    breakdown_->setPresented(false);
    breakdown_->setContent(MetadataBreakdownPopover::forFolderCount(qt(node.name), node.count));
    breakdownNodeID_ = node.id;
    breakdown_->setPresented(true);
}

std::unique_ptr<QMenu> FolderNodeRowList::contextMenu(int entryIndex) {
    // The heading arrives as -1 and gets no menu, as does an index past the end.
    if (entries_ == nullptr || entryIndex < 0 || entryIndex >= static_cast<int>(entries_->size())) {
        return nullptr;
    }
    // Copied, because the actions run later, when the entries may have been replaced.
    const std::string path = (*entries_)[entryIndex].node->path;
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Show in File Manager"), [this, path] {
        if (actions_.reveal) {
            actions_.reveal(path);
        }
    });
    menu->addAction(QStringLiteral("Show in Capture One"), [this, path] {
        if (actions_.showFolderInCaptureOne) {
            actions_.showFolderInCaptureOne(path);
        }
    });
    return menu;
}

void FolderNodeRowList::rowContextMenu(int row, QPointF, QPoint globalPosition) {
    if (auto menu = contextMenu(row - 1)) {
        // exec returns when the menu closes, so the unique_ptr keeps the menu alive for as long as
        // it is open.
        menu->exec(globalPosition);
    }
}

QString FolderNodeRowList::rowToolTip(int row, QPointF point) const {
    if (row == 0 || entries_ == nullptr) {
        return {};
    }
    const auto& entry = (*entries_)[row - 1];
    const QRectF local(0, 0, rowRect(row).width(), rowRect(row).height());
    // Just the select count has a tip; it is the same sentence that accessibility gives as that
    // button's help.
    if (partIn(local, entry, Part::selectCount).contains(point)) {
        return QString::fromLatin1(folderNodeBreakdownHelp);
    }
    return {};
}

FolderRootFormatsSection::FolderRootFormatsSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FolderRootFormatsSection"));
}

void FolderRootFormatsSection::setCount(const FolderCount& count) {
    auto rows = folderRootFormatRows(count);
    // Equal rows cause no work. When they differ, the size hint may differ too, so the layout is
    // told before the repaint is asked for.
    if (rows != rows_) {
        rows_ = std::move(rows);
        updateGeometry();
        update();
    }
}

QSize FolderRootFormatsSection::sizeHint() const {
    // Counts in lines of 16. "No files" needs 20, and two or more rows add 1.3 lines, about the 20
    // that the gap of 4 and the total's line take in paintEvent.
    const double lines = rows_.empty() ? 20.0 / 16 : rows_.size() + (rows_.size() >= 2 ? 1.3 : 0);
    // Adds 10 for the padding above and below and 2 for the list's own inset. Three rows give 4.3
    // * 16 + 12 = 80.8, cut to 80; one row gives 28; no rows give 32.
    return {560, static_cast<int>(lines * 16 + 10 + 2)};
}

void FolderRootFormatsSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(QRectF(rect()), 9), white(0.026));
    const QRectF inner = QRectF(rect()).adjusted(8, 5, -8, -5);
    drawLine(painter, QRectF(inner.left(), inner.top(), 118, inner.height()),
             QStringLiteral("Formats"), trackedFont(13, QFont::Black, 1.15, true), white(0.44),
             Qt::AlignHCenter);
    // Starts after the 118 wide title and a gap of 10.
    const QRectF list(inner.left() + 128, inner.top() + 1, inner.width() - 128, inner.height() - 2);
    if (rows_.empty()) {
        drawLine(
            painter, QRectF(list.left(), list.top(), list.width(), std::max(20.0, list.height())),
            QStringLiteral("No files"), systemFont(10, QFont::Bold), white(0.38), Qt::AlignLeft);
        return;
    }
    double y = list.top();
    // Captures y by reference and moves it down one line of 16 per call, so the calls must come in
    // the order the rows appear.
    const auto drawRow = [&](const QString& name, int count, double nameOpacity,
                             double countOpacity) {
        drawLine(painter, QRectF(list.left(), y, 42, 15), name, systemFont(9.6, QFont::Black),
                 white(nameOpacity), Qt::AlignLeft);
        drawLine(painter, QRectF(list.left() + 46, y, list.width() - 46, 15), groupedText(count),
                 systemFont(9.6, QFont::Bold), white(countOpacity), Qt::AlignRight);
        y += 16;
    };
    for (const auto& [name, count] : rows_) {
        drawRow(qt(name), count, 0.64, 0.56);
    }
    // With a single format the total would repeat its number, so it is left out; sizeHint uses the
    // same threshold of two.
    if (rows_.size() >= 2) {
        painter.setPen(QPen(white(0.08), 1));
        painter.drawLine(QPointF(list.left(), y + 1), QPointF(list.right(), y + 1));
        // Makes room for the line. After three rows y is 48 below the list's top, the line lies at
        // 49 and the total starts at 52.
        y += 4;
        drawRow(QStringLiteral("Total"), folderRootFormatTotal(rows_), 0.68, 0.72);
    }
}

}  // namespace lumora::ui
