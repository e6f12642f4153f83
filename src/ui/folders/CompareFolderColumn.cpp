/*
 * Draws one side of the folder comparison and turns presses, menu choices and folder drops into
 * callbacks. CompareFolderColumn holds the header, the captions and the callbacks; its
 * CompareFolderList paints the lines and reaches the callbacks through a pointer. For new content
 * setHeader must run before setLines, because it stores whether there is a root and hands the list
 * that pointer. layoutFolder and layoutFile compute the rectangles that painting and accessibility
 * share, and folder presses are tested against the same ones. A toggle does not alter the lines
 * here; the view follows when new lines are set.
 */
#include "ui/folders/CompareFolderColumn.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "model/FileKinds.h"
#include "references/DroppedFileURL.h"
#include "ui/FolderComparePopoverRules.h"
#include "ui/SystemColors.h"
#include "ui/folders/FolderViewText.h"
#include "ui/folders/MetadataBreakdownPopover.h"
#include "ui/folders/MiddleElidedLabel.h"
#include "ui/folders/PaintedButton.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FileDrops.h"
#include "ui/kit/ModeCaptionStyle.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double compareFolderLineHeight = 31;
constexpr double compareFileLineHeight = 24;
// Layout, painting, presses and accessibility each build the badge strip with this limit. With
// different limits, one index would no longer mean the same badge in all of them.
constexpr int compareMaxVisibleBadges = 2;

// A folder without a state gets the faintest fill and a missing one the strongest. The return
// after the switch covers values outside the enumerators.
double compareColumnBackgroundOpacity(const std::optional<FolderCompareVisualState>& state) {
    if (!state) {
        return 0.035;
    }
    switch (*state) {
        case FolderCompareVisualState::matched:
            return 0.052;
        case FolderCompareVisualState::mismatched:
        case FolderCompareVisualState::duplicate:
            return 0.075;
        case FolderCompareVisualState::missing:
            return 0.09;
        case FolderCompareVisualState::empty:
            return 0.06;
    }
    return 0.035;
}

// An empty result stands for a colour tag other than 0, for which the callers reserve and draw a
// dot 7 wide in place of text. The value 0 is spelled out in words for both kinds.
QString compareBadgeLead(const CompareMetadataBadge& badge) {
    if (badge.kind == CompareMetadataFilter::Kind::rating) {
        return badge.value >= 1 ? qt(starText(badge.value)) : QStringLiteral("No rating");
    }
    return badge.value == 0 ? QStringLiteral("No color") : QString();
}

// layoutFile measures the status label with this font and paintFile draws with it, so the reserved
// width fits the text.
QFont compareFileLabelFont() {
    return trackedFont(7.7, QFont::Black, 0.35, true);
}

// Adds up what paintFolder draws: 4 margin, the lead, 3 gap, the count, 4 margin. A colour badge
// whose count is 10 wide takes 4 + 7 + 3 + 10 + 4 = 28. The fonts and gaps must change together
// with paintFolder, or the count no longer fits its capsule.
double compareBadgeWidth(const CompareMetadataBadge& badge) {
    const QString lead = compareBadgeLead(badge);
    const double leadWidth =
        lead.isEmpty() ? 7 : QFontMetricsF(systemFont(7.2, QFont::Black)).horizontalAdvance(lead);
    return 4 + leadWidth + 3 +
           QFontMetricsF(systemFont(8.2, QFont::Black))
               .horizontalAdvance(groupedText(badge.count)) +
           4;
}

}  // namespace

CompareFolderList::CompareFolderList(QWidget* parent)
    : PaintedRowList(parent), overflowAnchor_(new QWidget(viewport())) {
    setObjectName(QStringLiteral("CompareFolderList"));
    setAccessibleListRole(QAccessible::Tree);
    // The anchor only gives the popover a place to attach to. It lies over the painted "..."
    // button, so it must let the mouse through for presses to reach the row.
    overflowAnchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overflowAnchor_->hide();
}

// The list keeps only the pointer and does not own the callbacks, so they must stay at this
// address for as long as the list may use them. While it is null, presses do nothing and there is
// no context menu.
void CompareFolderList::setActions(const CompareColumnActions* actions, QString counterpartLabel) {
    actions_ = actions;
    counterpartLabel_ = std::move(counterpartLabel);
}

void CompareFolderList::setLines(std::vector<CompareColumnLine> lines, bool hasRoot) {
    lines_ = std::move(lines);
    hasRoot_ = hasRoot;
    std::vector<double> heights;
    heights.reserve(lines_.size());
    for (const auto& line : lines_) {
        heights.push_back(line.kind == CompareColumnLine::Kind::folder ? compareFolderLineHeight
                                                                       : compareFileLineHeight);
    }
    // There is one height per line in the same order, so a row number from the base class is also
    // an index into lines_. Both must be replaced together.
    setRowHeights(std::move(heights), 2, 2);
}

bool CompareFolderList::isShowingOverflow() const {
    // The popover is made on first use, so it is null until showOverflow has run once.
    return overflow_ != nullptr && overflow_->isPresented();
}

// The chevron area is placed from the left and everything else from the right edge inwards: state,
// formats, badges; the name gets what is left. For a row from 0 to 400 at depth 1 with a state,
// the leading part spans 18 to 44, the body 46 to 400, the state 377 to 393 and the formats 254 to
// 370. Badges then end at 247.
CompareFolderList::FolderLayout CompareFolderList::layoutFolder(const CompareColumnLine& line,
                                                                const QRectF& rect) const {
    FolderLayout layout;
    const double left = rect.left() + 18 * line.depth;
    layout.leading = QRectF(left, rect.top(), 26, compareFolderLineHeight);
    // The clamp to 0 keeps a deeply indented row in a narrow column from getting a negative width.
    layout.body = QRectF(layout.leading.right() + 2, rect.top(),
                         std::max(0.0, rect.right() - layout.leading.right() - 2), rect.height());
    const QRectF inner = layout.body.adjusted(7, 0, -7, 0);
    double right = inner.right();
    // A folder without a state reserves no room for the symbol, so its formats move right by 23.
    if (line.state) {
        layout.state = QRectF(right - 16, rect.top(), 16, rect.height());
        right -= 16 + 7;
    }
    layout.formats = QRectF(right - 116, rect.top(), 116, rect.height());
    right = layout.formats.left() - 7;
    if (line.summary.hasAnyCounts()) {
        const auto strip = compareBadgeStripContent(line.summary, compareMaxVisibleBadges);
        double width = 0;
        std::vector<double> widths;
        for (const auto& badge : strip.visible) {
            // The total width is needed first, because the strip is drawn from left to right but
            // must end at the right limit. A gap of 4 is added only before the second and later
            // pieces: badges of 30 and 40 give 30 + 44 = 74.
            widths.push_back(compareBadgeWidth(badge));
            width += widths.back() + (width > 0 ? 4 : 0);
        }
        const double overflowWidth =
            QFontMetricsF(systemFont(8.5, QFont::Black)).horizontalAdvance(QStringLiteral("...")) +
            10;
        if (strip.showsOverflow) {
            width += overflowWidth + (width > 0 ? 4 : 0);
        }
        // With the limit at 247 and a total of 74, the badges span 173 to 203 and 207 to 247.
        // After the further gap of 10 the name may run up to 163.
        double x = right - width;
        const double top = rect.center().y() - 7.5;
        for (const double badgeWidth : widths) {
            layout.badges.emplace_back(x, top, badgeWidth, 15);
            x += badgeWidth + 4;
        }
        if (strip.showsOverflow) {
            layout.overflow = QRectF(x, top, overflowWidth, 15);
        }
        right -= width + 10;
    }
    layout.name =
        QRectF(inner.left(), rect.top(), std::max(0.0, right - inner.left()), rect.height());
    return layout;
}

QRectF CompareFolderList::partRect(int line, Part part, int badge) const {
    // An index outside the lines or a file line gives an empty rectangle, as does a badge or
    // overflow button that the folder does not show. Other results use the coordinates of rowRect,
    // not ones relative to the row.
    if (line < 0 || line >= static_cast<int>(lines_.size()) ||
        lines_[line].kind != CompareColumnLine::Kind::folder) {
        return {};
    }
    const auto layout = layoutFolder(lines_[line], rowRect(line));
    switch (part) {
        case Part::leading:
            return layout.leading;
        case Part::body:
            return layout.body;
        case Part::badge:
            return badge < static_cast<int>(layout.badges.size()) ? layout.badges[badge] : QRectF();
        case Part::overflow:
            return layout.overflow.value_or(QRectF());
    }
    return {};
}

void CompareFolderList::paintRow(QPainter& painter, int row, const QRectF& rect) {
    const auto& line = lines_[row];
    if (line.kind == CompareColumnLine::Kind::folder) {
        paintFolder(painter, line, rect);
    } else {
        paintFile(painter, line, rect);
    }
}

void CompareFolderList::paintFolder(QPainter& painter, const CompareColumnLine& line,
                                    const QRectF& rect) {
    const auto layout = layoutFolder(line, rect);
    const auto& node = *line.node;
    // The chevron follows the subfolders if there are any, and the file lines only in a folder
    // without subfolders. rowPressed picks its toggle by the same rule, so the two must change
    // together. A folder with neither gets a plain symbol.
    if (!node.children.empty() || line.hasFileRows) {
        const bool open = !node.children.empty() ? line.isExpanded : line.isFileExpanded;
        drawSymbol(painter, layout.leading, open ? "chevron.down" : "chevron.right", 10,
                   white(0.42));
    } else {
        drawSymbol(painter, layout.leading, "folder", 11, white(0.32));
    }
    painter.fillPath(roundedShape(layout.body, 7),
                     white(compareColumnBackgroundOpacity(line.state)));
    drawLine(painter, layout.name, qt(node.name), systemFont(11.4, QFont::DemiBold), white(0.64),
             Qt::AlignLeft, Qt::ElideLeft);
    // The strip is built from the same summary and limit as in layoutFolder, so
    // strip.visible[index] belongs to layout.badges[index]. Without counts the layout has no
    // badges and the loop does not run.
    const auto strip = compareBadgeStripContent(line.summary, compareMaxVisibleBadges);
    for (std::size_t index = 0; index < layout.badges.size(); ++index) {
        const auto& badge = strip.visible[index];
        const QRectF frame = layout.badges[index];
        const bool active = badge.isActive(line.activeFilter);
        drawCapsule(painter, frame, white(active ? 0.16 : 0.045),
                    active ? white(0.26) : QColor(Qt::transparent));
        const QString lead = compareBadgeLead(badge);
        double x = frame.left() + 4;
        const QFont leadFont = systemFont(7.2, QFont::Black);
        // The dot advances x by the 7 that compareBadgeWidth counted for it; a text lead advances
        // by its measured width.
        if (lead.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(compareTagColor(badge.value)));
            painter.drawEllipse(QRectF(x, frame.center().y() - 3.5, 7, 7));
            x += 7;
        } else {
            const double width = QFontMetricsF(leadFont).horizontalAdvance(lead);
            const bool stars =
                badge.kind == CompareMetadataFilter::Kind::rating && badge.value >= 1;
            drawLine(painter, QRectF(x, frame.top(), width + 1, frame.height()), lead, leadFont,
                     stars ? toQColor(systemYellow, 0.86) : white(0.52), Qt::AlignLeft);
            x += width;
        }
        drawLine(painter, QRectF(x + 3, frame.top(), frame.right() - x - 3, frame.height()),
                 groupedText(badge.count), systemFont(8.2, QFont::Black), white(0.62),
                 Qt::AlignLeft);
    }
    if (layout.overflow) {
        drawCapsule(painter, *layout.overflow, white(0.06));
        drawLine(painter, *layout.overflow, QStringLiteral("..."), systemFont(8.5, QFont::Black),
                 white(0.62), Qt::AlignHCenter);
    }
    // The two texts share the formats column, one at 3 to 17 and one at 16 to 28 of the row's 31.
    // accessibleRow repeats these offsets for its parts, so a change here is needed there too.
    const QRectF formats = layout.formats;
    drawLine(painter, QRectF(formats.left(), formats.top() + 3, formats.width(), 14),
             qt(node.count.imageFormatBreakdown()), systemFont(10.2, QFont::DemiBold), white(0.46),
             Qt::AlignRight);
    drawLine(painter, QRectF(formats.left(), formats.top() + 16, formats.width(), 12),
             qt(formattedByteCount(node.count.byteCount)), systemFont(9.3, QFont::Bold),
             white(0.34), Qt::AlignRight);
    // The layout sets this rectangle only when the line has a state, which is why line.state can
    // be read without a test of its own.
    if (layout.state) {
        const auto look = visualStateLook(*line.state);
        drawSymbol(painter, *layout.state, look.symbol, 10.5, toQColor(look.colour));
    }
}

CompareFolderList::FileLayout CompareFolderList::layoutFile(const CompareColumnLine& line,
                                                            const QRectF& rect) const {
    const auto& file = line.file;
    FileLayout layout;
    // File lines sit 14 further in than a folder at the same depth: 14 at depth 0, 32 at depth 1.
    const double indent = 18 * line.depth + 14;
    layout.frame = QRectF(rect.left() + indent, rect.top(), std::max(0.0, rect.width() - indent),
                          rect.height());
    const QRectF& frame = layout.frame;
    const QRectF inner = frame.adjusted(7, 0, -7, 0);
    double x = inner.left();
    layout.status = QRectF(x, frame.top(), 14, frame.height());
    x += 14 + 5;
    layout.document = QRectF(x, frame.top(), 12, frame.height());
    x += 12 + 5;
    // From here the parts are placed from the right edge inwards, and each optional part moves the
    // limit left only if it is present. The name takes the rest, so a plain matched file has the
    // most room for it.
    double right = inner.right();
    layout.size = QRectF(right - 54, frame.top(), 54, frame.height());
    right = layout.size.left() - 5;
    // A matched file gets no label, and paintFile relies on the missing rectangle to skip the
    // text.
    if (file.status != CompareFileStatus::matched) {
        const QString label = qt(compareFileStatusLook(file.status).label).toUpper();
        const double width = QFontMetricsF(compareFileLabelFont()).horizontalAdvance(label) + 2;
        layout.label = QRectF(right - width, frame.top(), width, frame.height());
        right -= width + 5;
    }
    // Stars come first from the right, then the dot, then one extra gap of 6 before the name. With
    // the limit at 341 and only a colour tag, the dot spans 334 to 341, the limit drops to 330 and
    // the name ends at 324.
    if (file.rating > 0 || file.colorTag > 0) {
        if (file.rating >= 1) {
            const double width = QFontMetricsF(systemFont(7.8, QFont::Black))
                                     .horizontalAdvance(qt(starText(file.rating)));
            layout.stars = QRectF(right - width, frame.top(), width + 1, frame.height());
            right -= width + 4;
        }
        if (file.colorTag >= 1) {
            layout.dot = QRectF(right - 7, frame.center().y() - 3.5, 7, 7);
            right -= 7 + 4;
        }
        right -= 6;
    }
    layout.name = QRectF(x, frame.top(), std::max(0.0, right - x), frame.height());
    return layout;
}

void CompareFolderList::paintFile(QPainter& painter, const CompareColumnLine& line,
                                  const QRectF& rect) {
    const auto& file = line.file;
    const auto layout = layoutFile(line, rect);
    // A file that is not matched gets twice the fill of a matched one, 0.036 against 0.018, so it
    // stands out in a long list.
    painter.fillPath(roundedShape(layout.frame, 6),
                     white(file.status == CompareFileStatus::matched ? 0.018 : 0.036));
    const auto look = compareFileStatusLook(file.status);
    drawSymbol(painter, layout.status, look.symbol, 8.8, toQColor(look.colour));
    drawSymbol(painter, layout.document, "doc", 9, white(0.26));
    drawLine(painter, layout.size, qt(formattedByteCount(file.byteCount)),
             systemFont(8.2, QFont::Bold), white(0.3), Qt::AlignRight);
    if (layout.label) {
        drawLine(painter, *layout.label, qt(look.label).toUpper(), compareFileLabelFont(),
                 toQColor(look.colour), Qt::AlignRight);
    }
    if (layout.stars) {
        drawLine(painter, *layout.stars, qt(starText(file.rating)), systemFont(7.8, QFont::Black),
                 toQColor(systemYellow, 0.82), Qt::AlignRight);
    }
    if (layout.dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(compareTagColor(file.colorTag)));
        painter.drawEllipse(*layout.dot);
    }
    drawLine(painter, layout.name, qt(file.filename), systemFont(9.3, QFont::Medium), white(0.55),
             Qt::AlignLeft, Qt::ElideLeft);
}

// paintEmpty draws these same texts, so the painted and the spoken message cannot differ. With a
// root chosen, an empty list is put down to the filter; without one, the two lines ask for a
// folder.
QStringList CompareFolderList::accessibleEmptyTexts() const {
    if (hasRoot_) {
        return {QStringLiteral("No folders match the active filter")};
    }
    return {QStringLiteral("Drop folder here or choose folder"),
            QStringLiteral("Drag a folder from the file manager into this side to select it.")};
}

void CompareFolderList::paintEmpty(QPainter& painter, const QRectF& rect) {
    const QRectF inner = rect.adjusted(8, 12, -8, -12);
    const QStringList texts = accessibleEmptyTexts();
    // value(0) gives an empty string for an empty list, while the second line is read by index and
    // so needs the size test.
    drawLine(painter, QRectF(inner.left(), inner.top(), inner.width(), 16), texts.value(0),
             systemFont(11, QFont::Bold), white(0.48), Qt::AlignLeft);
    if (texts.size() > 1) {
        drawLine(painter, QRectF(inner.left(), inner.top() + 21, inner.width(), 14), texts[1],
                 systemFont(9.5, QFont::DemiBold), white(0.3), Qt::AlignLeft);
    }
}

// Tests the parts in a fixed order: leading area, badges, overflow button, then the body. Badges
// and the overflow button lie inside the body, so testing the body first would turn presses on
// them into file-row toggles. File lines and buttons other than the left one are ignored.
void CompareFolderList::rowPressed(int row, QPointF point, Qt::MouseButton button) {
    if (button != Qt::LeftButton || actions_ == nullptr) {
        return;
    }
    const auto& line = lines_[row];
    if (line.kind != CompareColumnLine::Kind::folder) {
        return;
    }
    const QRectF rect = rowRect(row);
    // The point arrives relative to the row while the layout uses rowRect coordinates, so the
    // row's origin is added before the tests.
    const QPointF at = point + rect.topLeft();
    const auto layout = layoutFolder(line, rect);
    const auto& node = *line.node;
    if (layout.leading.contains(at)) {
        // In a folder with subfolders the chevron opens the tree level. Its file lines are then
        // toggled through a press on the body, below.
        if (!node.children.empty()) {
            actions_->toggleExpanded(node.id);
        } else if (line.hasFileRows) {
            actions_->toggleFileRows(node.id);
        }
        return;
    }
    const auto strip = compareBadgeStripContent(line.summary, compareMaxVisibleBadges);
    for (std::size_t index = 0; index < layout.badges.size(); ++index) {
        if (layout.badges[index].contains(at)) {
            // The breakdown was built with the filter that was active when it opened, so it is
            // closed before that filter changes.
            if (overflow_ != nullptr) {
                overflow_->setPresented(false);
            }
            actions_->toggleMetadataFilter(node.id, strip.visible[index].filter());
            return;
        }
    }
    if (layout.overflow && layout.overflow->contains(at)) {
        // A second press on the button closes the breakdown again. The test covers the one shared
        // popover, so a press on another folder's button while it is presented also only closes
        // it.
        if (isShowingOverflow()) {
            overflow_->setPresented(false);
        } else {
            showOverflow(row);
        }
        return;
    }
    // This is reached only when no badge or overflow button was hit. A folder without file lines
    // ignores the press.
    if (layout.body.contains(at) && line.hasFileRows) {
        actions_->toggleFileRows(node.id);
    }
}

void CompareFolderList::showOverflow(int row) {
    const auto& line = lines_[row];
    const auto layout = layoutFolder(line, rowRect(row));
    // The anchor is moved to this row's button before the popover is presented, since one anchor
    // serves all rows. Widget geometry is in whole pixels, hence toRect.
    overflowAnchor_->setGeometry(layout.overflow.value_or(QRectF()).toRect());
    if (overflow_ == nullptr) {
        overflow_ = new Popover(overflowAnchor_, PopoverEdge::top);
    }
    // One popover is kept and gets new content on each opening, so it shows the counts and filter
    // the line has now. The handler copies the node id instead of holding the line, because
    // setLines may replace lines_ while the popover is open.
    overflow_->setContent(new MetadataBreakdownPopover(
        qt(line.node->name), line.summary.ratingCounts, line.summary.colorTagCounts,
        line.activeFilter, [this, nodeID = line.node->id](CompareMetadataFilter filter) {
            overflow_->setPresented(false);
            if (actions_ != nullptr) {
                actions_->toggleMetadataFilter(nodeID, filter);
            }
        }));
    overflow_->setPresented(true);
}

// Builds the menu without showing it; rowContextMenu does that. The result is null for a row
// outside the lines or while no actions are set, and otherwise the caller owns it.
std::unique_ptr<QMenu> CompareFolderList::contextMenu(int row) {
    if (row < 0 || row >= static_cast<int>(lines_.size()) || actions_ == nullptr) {
        return nullptr;
    }
    const auto& line = lines_[row];
    auto menu = std::make_unique<QMenu>();
    const auto* actions = actions_;
    // Paths are copied into the menu's handlers, so a menu still open when setLines runs does not
    // refer to a replaced line. The actions are captured by pointer and must still exist when an
    // entry is chosen.
    const std::string path =
        line.kind == CompareColumnLine::Kind::folder ? line.node->path : line.file.path;
    menu->addAction(QStringLiteral("Show in File Manager"),
                    [actions, path] { actions->reveal(path); });
    // File lines end here: the entry for the folder on the other side is offered for folders only.
    if (line.kind == CompareColumnLine::Kind::file) {
        menu->addAction(QStringLiteral("Show in Capture One"),
                        [actions, path] { actions->showFileInCaptureOne(path); });
        return menu;
    }
    menu->addAction(QStringLiteral("Show in Capture One"),
                    [actions, path] { actions->showFolderInCaptureOne(path); });
    // The counterpart entry needs both a label from the header and a non-empty path. The separator
    // is added under the same condition, so none is left dangling at the end.
    if (!counterpartLabel_.isEmpty() && line.counterpartPath && !line.counterpartPath->empty()) {
        menu->addSeparator();
        const std::string counterpart = *line.counterpartPath;
        menu->addAction(counterpartLabel_,
                        [actions, counterpart] { actions->reveal(counterpart); });
    }
    return menu;
}

void CompareFolderList::rowContextMenu(int row, QPointF, QPoint globalPosition) {
    if (auto menu = contextMenu(row)) {
        // exec returns only after the menu has closed, so the unique_ptr can delete it at the end
        // of this block.
        menu->exec(globalPosition);
    }
}

QString CompareFolderList::accessibleRowKey(int row) const {
    if (row < 0 || row >= static_cast<int>(lines_.size())) {
        return PaintedRowList::accessibleRowKey(row);
    }
    const auto& line = lines_[row];
    // The key comes from the path or node id and not from the row number, so it stays with its
    // line when rows above it come or go. The prefix keeps a file and a folder apart even if their
    // texts are equal.
    return line.kind == CompareColumnLine::Kind::file
               ? QStringLiteral("file:") + qt(line.file.path)
               : QStringLiteral("folder:") + qt(line.node->id);
}

// Describes a line from the same layout that paints it. Rectangles are reported relative to the
// row, so the row's origin is subtracted from each one. A row outside the lines gives a default
// description without a role or name set here.
PaintedRowAccessibility CompareFolderList::accessibleRow(int row) const {
    PaintedRowAccessibility accessible;
    if (row < 0 || row >= static_cast<int>(lines_.size())) {
        return accessible;
    }
    const auto& line = lines_[row];
    const QRectF rect = rowRect(row);
    const QPointF origin = rect.topLeft();
    accessible.role = QAccessible::TreeItem;
    accessible.hasContextMenu = actions_ != nullptr;
    if (line.kind == CompareColumnLine::Kind::file) {
        const auto& file = line.file;
        const auto layout = layoutFile(line, rect);
        accessible.name = qt(file.filename);
        // A matched file shows no label, only the matched state's symbol.
        const auto label = compareFileStatusLook(file.status).label;
        accessible.value =
            label.empty() ? qt(visualStateLabel(FolderCompareVisualState::matched)) : qt(label);
        // Stars and dot become parts only where the layout placed them, so an unrated or untagged
        // file announces nothing for them.
        if (layout.stars) {
            accessible.parts.push_back({.name = qt(compareRatingName(file.rating)),
                                        .rect = layout.stars->translated(-origin)});
        }
        if (layout.dot) {
            accessible.parts.push_back({.name = qt(compareColorTagName(file.colorTag)),
                                        .rect = layout.dot->translated(-origin)});
        }
        accessible.parts.push_back({.name = qt(formattedByteCount(file.byteCount)),
                                    .rect = layout.size.translated(-origin)});
        return accessible;
    }
    const auto& node = *line.node;
    const auto layout = layoutFolder(line, rect);
    accessible.name = qt(node.name);
    if (line.state) {
        accessible.value = qt(visualStateLabel(*line.state));
    }
    // The toggle area and open state follow the same rule as the painted chevron, so a folder with
    // neither subfolders nor file lines is not announced as expandable.
    if (!node.children.empty() || line.hasFileRows) {
        accessible.toggleRect = layout.leading.translated(-origin);
        accessible.isExpanded = !node.children.empty() ? line.isExpanded : line.isFileExpanded;
    }
    if (line.hasFileRows) {
        // The name is used instead of the whole body because it ends before the badges; a press
        // there reaches the file-row toggle in rowPressed and not a filter.
        accessible.pressRect = layout.name.translated(-origin);
    }
    const QRectF formats = layout.formats.translated(-origin);
    accessible.parts.push_back(
        {.name = qt(node.count.imageFormatBreakdown()),
         .rect = QRectF(formats.left(), formats.top() + 3, formats.width(), 14)});
    accessible.parts.push_back(
        {.name = qt(formattedByteCount(node.count.byteCount)),
         .rect = QRectF(formats.left(), formats.top() + 16, formats.width(), 12)});
    const auto strip = compareBadgeStripContent(line.summary, compareMaxVisibleBadges);
    for (std::size_t index = 0; index < layout.badges.size(); ++index) {
        const auto& badge = strip.visible[index];
        // The painted lead may be only a dot or stars, so the part gets a spoken rating or colour
        // name, with the count as its value. The checked flag tells which badge is the folder's
        // active filter.
        accessible.parts.push_back({.role = QAccessible::Button,
                                    .name = qt(badge.kind == CompareMetadataFilter::Kind::rating
                                                   ? compareRatingName(badge.value)
                                                   : compareColorTagName(badge.value)),
                                    .value = groupedText(badge.count),
                                    .rect = layout.badges[index].translated(-origin),
                                    .isPressable = true,
                                    .isChecked = badge.isActive(line.activeFilter)});
    }
    if (layout.overflow) {
        // The button draws only "...": it reads as the breakdown it opens.
        accessible.parts.push_back({.role = QAccessible::Button,
                                    .name = QStringLiteral("Selects Breakdown"),
                                    .rect = layout.overflow->translated(-origin),
                                    .isPressable = true});
    }
    return accessible;
}

CompareFolderColumn::CompareFolderColumn(QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(this)),
      name_(new QLabel(this)),
      path_(new MiddleElidedLabel(this)),
      choose_(new PaintedButton(
          [](QPainter& painter, const QRectF& rect, const PaintedButton&) {
              // This painter draws its own words and does not read the button's text, so the
              // literal here and the one passed to setText must be changed together.
              drawCapsule(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), white(0.07), white(0.08));
              drawLine(painter, rect, QStringLiteral("Choose folder"), systemFont(9.5, QFont::Bold),
                       white(0.68), Qt::AlignHCenter);
          },
          QSize(96, 24), this)),
      folders_(new QLabel(this)),
      size_(new QLabel(this)),
      files_(new QLabel(this)),
      list_(new CompareFolderList(this)) {
    setObjectName(QStringLiteral("CompareFolderColumn"));
    // Qt sends drag and drop events only to widgets that accept drops; without this the three
    // handlers below would not run.
    setAcceptDrops(true);
    choose_->setText(QStringLiteral("Choose folder"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_->setFont(systemFont(12, QFont::Black));
    setTextColour(*title_, white(0.82));
    name_->setFont(systemFont(10, QFont::DemiBold));
    setTextColour(*name_, white(0.48));
    path_->setFont(systemFont(8.8, QFont::Medium));
    setTextColour(*path_, white(0.32));
    path_->setObjectName(QStringLiteral("CompareFolderPath"));
    // An explicit minimum takes the place of the label's own minimum size hint, so the layout may
    // shrink the path to 40 whatever its length.
    path_->setMinimumWidth(40);
    texts->addWidget(title_);
    texts->addWidget(name_);
    texts->addWidget(path_);
    header->addLayout(texts, 1);
    header->addWidget(choose_, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(0);
    for (auto* label : {folders_, size_, files_}) {
        modeCaptionStyle(*label);
    }
    // Size and file count keep fixed widths, so the folder count alone takes up the change when
    // the column is resized.
    size_->setFixedWidth(90);
    size_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    files_->setFixedWidth(150);
    files_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->addWidget(folders_, 1);
    caption->addWidget(size_);
    caption->addWidget(files_);
    layout->addLayout(caption);
    layout->addWidget(list_, 1);
    // The callback is looked up at the click, so actions set after construction take effect
    // without a new connection.
    connect(choose_, &QAbstractButton::clicked, this, [this] {
        if (actions_.chooseFolder) {
            actions_.chooseFolder();
        }
    });
}

// Assigning into the member keeps its address, so the pointer the list got from an earlier
// setHeader now leads to the new callbacks.
void CompareFolderColumn::setActions(CompareColumnActions actions) {
    actions_ = std::move(actions);
}

void CompareFolderColumn::setHeader(const Header& header) {
    // Kept for the next setLines, which passes it on to choose the empty text. If setLines ran
    // first, an empty list would still go by the old root.
    hasRoot_ = header.rootPath.has_value();
    title_->setText(header.title);
    list_->setAccessibleName(header.title);
    name_->setText(qt(compareFolderDisplayName(header.rootPath)));
    path_->setFullText(header.rootPath ? qt(*header.rootPath)
                                       : QStringLiteral("No folder selected"));
    folders_->setText(
        qt(compareFolderCountText(header.visibleFolderCount, header.totalFolderCount)));
    size_->setText(qt(compareSizeText(header.rootCount)));
    files_->setText(qt(compareFileCountText(header.rootCount)));
    list_->setActions(&actions_, header.counterpartFolderLabel);
}

void CompareFolderColumn::setLines(std::vector<CompareColumnLine> lines) {
    list_->setLines(std::move(lines), hasRoot_);
}

QString CompareFolderColumn::pathText() const {
    return path_->fullText();
}

// The order is that of the caption row from left to right: folders, size, files.
QStringList CompareFolderColumn::captionTexts() const {
    return {folders_->text(), size_->text(), files_->text()};
}

void CompareFolderColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for the drop outline: a pen 2 wide reaches 1 beyond the path on
    // each side and would otherwise be cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    const auto shape = roundedShape(frame, 11);
    painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.15f));
    if (isDropTargeted_) {
        painter.setPen(QPen(toQColor(systemGreen, 0.68), 2));
    } else {
        painter.setPen(QPen(white(0.08), 1));
    }
    painter.drawPath(shape);
}

void CompareFolderColumn::setDropTargeted(bool targeted) {
    // Repaints only on a real change, so repeated calls with the same value cost nothing.
    if (targeted != isDropTargeted_) {
        isDropTargeted_ = targeted;
        update();
    }
}

void CompareFolderColumn::dragEnterEvent(QDragEnterEvent* event) {
    // Only the kind of data is checked here, for the highlight. Whether it really names a folder
    // is settled in dropEvent, so an accepted drag can still be refused there.
    if (mimeCarriesFolderDropType(event->mimeData())) {
        setDropTargeted(true);
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void CompareFolderColumn::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void CompareFolderColumn::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight has to be cleared here, and before
    // the early return for refused drops.
    setDropTargeted(false);
    // Only the first item counts, and the drop is accepted only once it names a local folder.
    const auto url =
        droppedItemURL(firstDroppedItem(event->mimeData()), DroppedTextRule::trimmedPath);
    const auto folder = url ? droppedFolderPath(*url) : std::nullopt;
    if (!folder) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (actions_.dropFolder) {
        actions_.dropFolder(*folder);
    }
}

}  // namespace lumora::ui
