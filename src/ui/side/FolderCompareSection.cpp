/*
 * Lets the user give two folders by click or drop, compare them and open the last report, laid out
 * as a wide banner or a narrow side column. The folders, the report and the running flag live in
 * the view model's folder controller; the widgets keep little more than the scale and the drag
 * highlight. Clicks and drops go to the controller, and its changes come back through refresh,
 * which sets what is enabled and repaints. The painting callbacks read the state as they draw, so
 * a repaint is enough to show a change. Banner content is drawn in unscaled points, while the side
 * column stays at scale 1.
 */
#include "ui/side/FolderCompareSection.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "folders/FolderPaths.h"
#include "platform/qt/QtText.h"
#include "ui/FolderComparePopoverRules.h"
#include "ui/ThemePalette.h"
#include "ui/folders/FolderViewText.h"
#include "ui/folders/PaintedButton.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FileDrops.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/side/SideTileSurface.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Gaps in unscaled points: the first between the banner's three columns, the second between the
// side column's rows.
constexpr double folderCompareSectionSpacing = 8;
constexpr double folderCompareSectionColumnSpacing = 5;

// Scales the painter by the section's scale and gives the widget's frame in unscaled points.
QRectF folderCompareSectionUnscaled(QPainter& painter, const QWidget& widget, double scale) {
    // At a scale of 2, a widget 200 pixels wide gives a frame 100 wide, so callers draw with fixed
    // point sizes. The scale must not be zero, which setScale ensures.
    painter.scale(scale, scale);
    return {0, 0, widget.width() / scale, widget.height() / scale};
}

// A surface the section paints itself: the compare column's control surface or tile, and the
// progress strip.
class FolderCompareSectionSurface final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;

    // Keeps the section by reference, so the surface must not paint after the section is gone; as
    // its child it does not.
    FolderCompareSectionSurface(const FolderCompareSection& section, Paint paint, QWidget* parent)
        : QWidget(parent), section_(section), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scale is read at each paint, so a new one needs only an update.
        paint_(painter, folderCompareSectionUnscaled(painter, *this, section_.scale()));
    }

private:
    const FolderCompareSection& section_;
    Paint paint_;
};

// This pairing must agree with storedRoot, which reads the capture root for the first slot;
// otherwise a folder picked on one target would show up on the other.
CompareSide folderCompareSectionSide(CompareSectionSlot slot) {
    return slot == CompareSectionSlot::first ? CompareSide::capture : CompareSide::output;
}

// The constructor fills targets_ in this same order.
std::size_t folderCompareSectionIndex(CompareSectionSlot slot) {
    return slot == CompareSectionSlot::first ? 0 : 1;
}

void folderCompareSectionText(QPainter& painter, const QRectF& rect, const QString& text,
                              const QFont& font, const QColor& colour,
                              Qt::TextElideMode elide = Qt::ElideRight) {
    painter.setFont(font);
    painter.setPen(colour);
    // The width can come out negative in a narrow target: 70 points less two insets of 10 and two
    // of 28 leaves -6, which counts as 0 here.
    painter.drawText(rect, Qt::AlignCenter,
                     QFontMetricsF(font).elidedText(text, elide, std::max(0.0, rect.width())));
}

void folderCompareSectionSymbol(QPainter& painter, const QPointF& centre, const char* name,
                                double size, const QColor& colour) {
    drawSymbol(painter, QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), name,
               size, colour);
}

}  // namespace

// ---- The folder targets

CompareFolderTarget::CompareFolderTarget(FolderCompareSection& section, CompareSectionSlot slot)
    : QAbstractButton(&section), section_(section), slot_(slot) {
    setObjectName(slot == CompareSectionSlot::first ? QStringLiteral("CompareFolderTarget1")
                                                    : QStringLiteral("CompareFolderTarget2"));
    // Without this Qt delivers none of the drag events below.
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(qt(compareSectionSlotTitle(slot)));
    connect(this, &QAbstractButton::clicked, this, [this] { section_.chooseCompareFolder(slot_); });
}

void CompareFolderTarget::setDropTargeted(bool targeted) {
    if (targeted != isDropTargeted_) {
        isDropTargeted_ = targeted;
        update();
    }
}

// Accepting the entry is what makes Qt go on to send the moves and the drop. A drag without a
// folder type is refused before the highlight is set, so there is nothing to undo when it goes.
void CompareFolderTarget::dragEnterEvent(QDragEnterEvent* event) {
    if (!mimeCarriesFolderDropType(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

// Answers each move by the same test as the entry, leaving the highlight as the entry set it.
void CompareFolderTarget::dragMoveEvent(QDragMoveEvent* event) {
    if (mimeCarriesFolderDropType(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CompareFolderTarget::dragLeaveEvent(QDragLeaveEvent*) {
    setDropTargeted(false);
}

void CompareFolderTarget::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight has to go here, before either way
    // out.
    setDropTargeted(false);
    if (!mimeCarriesFolderDropType(event->mimeData())) {
        event->ignore();
        return;
    }
    // Accepted before its folder is known: a drop of a file or a missing folder then changes
    // nothing.
    event->acceptProposedAction();
    section_.dropOnTarget(slot_, event->mimeData());
}

void CompareFolderTarget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Called for the scaling alone; each painter below works out its own frame.
    folderCompareSectionUnscaled(painter, *this, section_.scale());
    if (section_.layout().kind == FolderCompareSectionLayout::Kind::banner) {
        paintBanner(painter);
    } else {
        paintSide(painter);
    }
}

// Draws the folder sign at the left, the chevron at the right and two centred lines of text
// between them, all in unscaled points.
void CompareFolderTarget::paintBanner(QPainter& painter) {
    const auto& root = section_.storedRoot(slot_);
    const bool hasFolder = compareSectionRootPath(root).has_value();
    const QColor accent = section_.accent();
    const double scale = section_.scale();
    const QRectF frame(0, 0, width() / scale, height() / scale);
    // The control surface is 41 high in the 48-high hit area, and as high as the hit area in a
    // banner given less.
    const double surfaceHeight = std::min(41.0, frame.height());
    // Centred in the hit area: 48 high, the surface runs from 3.5 to 44.5; 30 high, it fills the
    // area from 0 to 30.
    const QRectF surface(frame.left(), frame.center().y() - surfaceHeight / 2, frame.width(),
                         surfaceHeight);
    painter.fillPath(roundedShape(surface, 8), toQColor(dockControlFill));
    paintDockHairlineRoundedBorder(painter, surface, 8, 0.7);

    const QRectF content = surface.adjusted(10, 0, -10, 0);
    // The same 28 points go on both sides, which keeps the texts in the middle of the surface. The
    // 12-point signs at either end leave 16 of them as a gap.
    const QRectF texts = content.adjusted(28, 0, -28, 0);
    const QFont nameFont = systemFont(10.5, QFont::Bold);
    const QFont captionFont = systemFont(8.5, QFont::Medium);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const double captionHeight = QFontMetricsF(captionFont).height();
    const double top = content.center().y() - (nameHeight + 2 + captionHeight) / 2;
    folderCompareSectionText(painter, QRectF(texts.left(), top, texts.width(), nameHeight),
                             qt(compareSectionFolderDisplayName(root)), nameFont, white(0.78),
                             Qt::ElideMiddle);
    folderCompareSectionText(
        painter, QRectF(texts.left(), top + nameHeight + 2, texts.width(), captionHeight),
        hasFolder ? QStringLiteral("Drop or Choose Folder") : QStringLiteral("Choose Folder"),
        captionFont, white(0.36));

    folderCompareSectionSymbol(painter, QPointF(content.left() + 6, content.center().y()),
                               hasFolder ? "folder.fill" : "folder.badge.plus", 12,
                               withAlpha(accent, hasFolder ? 0.94 : 0.72));
    // A bold 7-point chevron glyph is about 7 wide and 4 high with strokes over a point thick:
    // our 16-unit drawing shows that at a 12-point box, where a 7-point box would draw a faint
    // 4 x 2 tick that the strip's scale reduces to a single stroke.
    constexpr double chevronBox = 12;
    folderCompareSectionSymbol(painter,
                               QPointF(content.right() - chevronBox / 2, content.center().y()),
                               "chevron.down", chevronBox, white(0.32));

    // The ring is 2 wide and centred on its path, so an inset of 1 keeps it within the surface,
    // and the radius drops from 8 to 7 to stay parallel to the corner. It is drawn last, over the
    // content.
    if (isDropTargeted_) {
        painter.setPen(QPen(withAlpha(accent, 0.82), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedShape(surface.adjusted(1, 1, -1, -1), 7));
    }
}

void CompareFolderTarget::paintSide(QPainter& painter) {
    const auto& root = section_.storedRoot(slot_);
    const bool hasFolder = compareSectionRootPath(root).has_value();
    const QColor accent = section_.accent();
    // The unscaled frame can be the widget's own rectangle because setScale leaves the side layout
    // at scale 1.
    const QRectF frame(rect());
    // The drop state goes into the tile surface here, where the banner draws a ring of its own.
    paintSideTileSurface(painter, frame, isDropTargeted_, accent);

    const QFont titleFont = systemFont(8.4, QFont::Black);
    const QFont nameFont = systemFont(7.1, QFont::DemiBold);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double nameHeight = hasFolder ? QFontMetricsF(nameFont).height() : 0;
    // The name counts only when there is a folder, so sign and title are centred by themselves
    // without one. With a title 11 high and a name 9 high the stack is 17 + 4 + 11 + 4 + 9 = 45,
    // or 32 with no folder.
    const double stack = 17 + 4 + titleHeight + (hasFolder ? 4 + nameHeight : 0);
    double y = frame.center().y() - stack / 2;
    folderCompareSectionSymbol(painter, QPointF(frame.center().x(), y + 8.5),
                               hasFolder ? "folder.fill" : "folder.badge.plus", 17,
                               withAlpha(accent, hasFolder ? 0.94 : 0.72));
    y += 17 + 4;
    const QRectF line = frame.adjusted(5, 0, -5, 0);
    folderCompareSectionText(painter, QRectF(line.left(), y, line.width(), titleHeight),
                             qt(compareSectionSlotTitle(slot_)), titleFont, white(0.82));
    if (hasFolder) {
        y += titleHeight + 4;
        folderCompareSectionText(painter, QRectF(line.left(), y, line.width(), nameHeight),
                                 qt(compareSectionFolderDisplayName(root)), nameFont, white(0.42),
                                 Qt::ElideMiddle);
    }
}

// ---- The section

FolderCompareSection::FolderCompareSection(DockViewModel& viewModel,
                                           FolderCompareSectionLayout layout, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), layout_(layout) {
    // The order matters: the column must exist before the buttons placed in it, and refresh and
    // layoutContent come last because they use the children without checking for null.
    setObjectName(QStringLiteral("FolderCompareSection"));
    targets_[0] = new CompareFolderTarget(*this, CompareSectionSlot::first);
    targets_[1] = new CompareFolderTarget(*this, CompareSectionSlot::second);
    // The column paints the shared background and the divider; the two buttons lie on it as
    // children and draw only their words.
    compareColumn_ = new FolderCompareSectionSurface(
        *this,
        [this](QPainter& painter, const QRectF& frame) {
            if (layout_.kind == FolderCompareSectionLayout::Kind::banner) {
                painter.fillPath(roundedShape(frame, 8), toQColor(dockControlFill));
                paintDockHairlineRoundedBorder(painter, frame, 8, 0.7);
            } else {
                paintSideTileSurface(painter, frame, isCompareTileTinted(), accent());
            }
            // The divider between Open and Compare.
            const double inset = layout_.kind == FolderCompareSectionLayout::Kind::banner ? 10 : 0;
            // Rounded down to a whole point so that the line stays crisp at scale 1: in a column
            // 48 high it covers 24 to 25, the gap layoutContent leaves between the buttons.
            painter.fillRect(QRectF(frame.left() + inset, std::floor(frame.center().y()),
                                    frame.width() - 2 * inset, 1),
                             white(0.08));
        },
        this);
    compareColumn_->setObjectName(QStringLiteral("FolderCompareButtons"));
    openButton_ = new PaintedButton(
        [this](QPainter& painter, const QRectF&, const PaintedButton& button) {
            // Full opacity, because the text colour alone tells whether there is a report to open:
            // 0.72 when there is, 0.28 when not.
            painter.setOpacity(1);
            const QRectF frame = folderCompareSectionUnscaled(painter, button, scale_);
            folderCompareSectionText(painter, frame, QStringLiteral("Open"),
                                     systemFont(9.5, QFont::Black),
                                     white(canOpenReport() ? 0.72 : 0.28));
        },
        QSize(80, 20), compareColumn_);
    openButton_->setObjectName(QStringLiteral("FolderCompareOpenButton"));
    openButton_->setText(QStringLiteral("Open"));
    openButton_->setToolTip(QStringLiteral("Open the last folder comparison report"));
    connect(openButton_, &QAbstractButton::clicked, this, [this] { openLastReport(); });
    compareButton_ = new PaintedButton(
        [this](QPainter& painter, const QRectF&, const PaintedButton& button) {
            // This opacity multiplies the text colour's own. When comparing is not possible the
            // word shows at 0.46 x 0.72, about 0.33, and at about 0.12 if a comparison is also
            // running.
            painter.setOpacity(canCompare() ? 1 : 0.46);
            const QRectF frame = folderCompareSectionUnscaled(painter, button, scale_);
            const bool comparing = viewModel_.folders().state().isComparingFolders;
            folderCompareSectionText(painter, frame, QStringLiteral("Compare"),
                                     systemFont(9.5, QFont::Black), white(comparing ? 0.26 : 0.72));
        },
        QSize(80, 20), compareColumn_);
    compareButton_->setObjectName(QStringLiteral("FolderCompareButton"));
    compareButton_->setText(QStringLiteral("Compare"));
    compareButton_->setToolTip(QStringLiteral("Generate the folder comparison report"));
    connect(compareButton_, &QAbstractButton::clicked, this, [this] { startCompare(); });
    // A child of the button, so layoutContent places it in the button's coordinates; refresh shows
    // and hides it.
    spinner_ = new SmallSpinner(compareButton_);
    spinner_->hide();
    progress_ = new FolderCompareSectionSurface(
        *this,
        [this](QPainter& painter, const QRectF& frame) {
            // The strip is not hidden between comparisons, it just draws nothing, so its geometry
            // stays valid throughout.
            if (!viewModel_.folders().state().isComparingFolders) {
                return;
            }
            painter.fillPath(roundedShape(frame, 1.5), white(0.1));
            // The filled part is a fixed 40 percent, 80 of a width of 200: it says that a
            // comparison runs, not how far it has come.
            painter.fillPath(
                roundedShape(QRectF(frame.left(), frame.top(), frame.width() * 0.4, frame.height()),
                             1.5),
                accent());
        },
        this);
    progress_->setObjectName(QStringLiteral("FolderCompareProgress"));
    // In the banner the strip lies over the bottom edge of the targets and the buttons, and clicks
    // there must still reach them.
    progress_->setAttribute(Qt::WA_TransparentForMouseEvents);
    progress_->setAccessibleName(QStringLiteral("Comparing folders"));
    // The report's popover points at the middle of the compare buttons.
    presenter_ = new StableComparePopoverPresenter(
        viewModel_,
        layout_.kind == FolderCompareSectionLayout::Kind::banner ? PopoverEdge::bottom
                                                                 : PopoverEdge::right,
        compareColumn_);
    // Kept beneath the buttons, since it sits at the middle of the column where they meet.
    presenter_->lower();

    // Later changes arrive through the observer; the state at hand is applied directly below.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
    layoutContent();
}

FolderCompareSection::~FolderCompareSection() {
    // A panel this section opened goes with it, so no other target stays blocked.
    if (dismissChooser_) {
        // The chooser's answer empties this function, so one that is still set belongs to a panel
        // not yet answered. The flag lives in the controller and outlasts this section: left set,
        // it would make chooseCompareFolder return at once in a section built later.
        dismissChooser_();
        viewModel_.folders().setChoosingCompareFolder(false);
    }
}

// Read from the settings on each call rather than stored, so a new theme colour shows at the next
// repaint.
QColor FolderCompareSection::accent() const {
    return toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor));
}

// Gives a reference into the controller's state, so use it at once and do not hold it across a
// call that changes a root.
const std::optional<std::string>& FolderCompareSection::storedRoot(CompareSectionSlot slot) const {
    const auto& state = viewModel_.folders().state();
    return slot == CompareSectionSlot::first ? state.compareCaptureRootPath
                                             : state.compareOutputRootPath;
}

CompareFolderTarget& FolderCompareSection::target(CompareSectionSlot slot) const {
    return *targets_[folderCompareSectionIndex(slot)];
}

// False in a banner whatever the report says, and false while there is no report.
bool FolderCompareSection::isCompareTileTinted() const {
    const auto& report = viewModel_.folders().state().folderCompareReport;
    return layout_.kind == FolderCompareSectionLayout::Kind::side && report && report->hasIssues();
}

// Used both for enabling the button and for painting it, so the two cannot follow different rules.
bool FolderCompareSection::canCompare() const {
    return canCompareFolders(storedRoot(CompareSectionSlot::first),
                             storedRoot(CompareSectionSlot::second),
                             viewModel_.folders().state().isComparingFolders);
}

// Only the report's presence counts here, not what it found.
bool FolderCompareSection::canOpenReport() const {
    const auto& state = viewModel_.folders().state();
    return canOpenCompareSectionReport(state.folderCompareReport.has_value(),
                                       state.isComparingFolders);
}

QSize FolderCompareSection::sizeHint() const {
    if (layout_.kind == FolderCompareSectionLayout::Kind::banner) {
        return {400, static_cast<int>(std::lround(bannerHeight * scale_))};
    }
    // Four rows with three gaps between them, 3 x 5 = 15 points. This must match the stacking in
    // layoutContent, or the last row is cut off or space is left over.
    const double height = 2 * sideTargetHeight + sideCompareHeight + progressHeight +
                          3 * folderCompareSectionColumnSpacing;
    return {static_cast<int>(std::lround(layout_.width)), static_cast<int>(height)};
}

QSize FolderCompareSection::minimumSizeHint() const {
    if (layout_.kind != FolderCompareSectionLayout::Kind::banner) {
        return QWidget::minimumSizeHint();
    }
    // A target's two lines, or Open over Compare with their divider.
    const double targetLines = QFontMetricsF(systemFont(10.5, QFont::Bold)).height() + 2 +
                               QFontMetricsF(systemFont(8.5, QFont::Medium)).height();
    const double buttons = 2 * QFontMetricsF(systemFont(9.5, QFont::Black)).height() + 1;
    // A width of 0 lets the banner be squeezed sideways. The height takes the taller of the two
    // contents, rounded up so no line is clipped: 25 against 23 at a scale of 0.9 gives 22.5, so
    // 23.
    return {0, static_cast<int>(std::ceil(std::max(targetLines, buttons) * scale_))};
}

// Runs at each show, so a report or a session folder that came while the section was hidden is
// taken into account.
void FolderCompareSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fillMissingCompareRoots();
}

void FolderCompareSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// Brings the children in line with the state. Nothing is laid out again, because no geometry
// depends on the state.
void FolderCompareSection::refresh() {
    const auto& state = viewModel_.folders().state();
    for (auto* target : targets_) {
        const auto& root = storedRoot(target->slot());
        target->setToolTip(qt(compareSectionSlotHelpText(target->slot(), root)));
        target->setAccessibleDescription(qt(compareSectionAccessibilityValue(root)));
        target->update();
    }
    openButton_->setEnabled(canOpenReport());
    compareButton_->setEnabled(canCompare());
    spinner_->setVisible(state.isComparingFolders);
    // The name is emptied between comparisons so that a reader is not told of one that is not
    // running.
    progress_->setAccessibleName(state.isComparingFolders ? QStringLiteral("Comparing folders")
                                                          : QString());
    // Asked for outright, as the painted content can change, with the accent colour for one, while
    // the enabled flags stay the same.
    openButton_->update();
    compareButton_->update();
    compareColumn_->update();
    progress_->update();
}

void FolderCompareSection::setScale(double scale) {
    // Zero and negative scales are refused because painting divides by the scale. The side layout
    // ignores the call, which paintSide relies on.
    if (scale > 0 && scale != scale_ && layout_.kind == FolderCompareSectionLayout::Kind::banner) {
        scale_ = scale;
        layoutContent();
        // A child whose geometry comes out the same would not repaint by itself, yet draws by the
        // new scale. The search goes down through all levels, so it reaches the buttons inside the
        // column too.
        for (auto* child : findChildren<QWidget*>()) {
            child->update();
        }
    }
}

void FolderCompareSection::layoutContent() {
    const double s = scale_;
    QRectF column;
    if (layout_.kind == FolderCompareSectionLayout::Kind::banner) {
        const double width = this->width();
        // The targets share what the compare column and two gaps leave. For a width of 400 at
        // scale 1 and a column of, say, 100, each gets (400 - 116) / 2 = 142: they lie at 0 to 142
        // and 150 to 292, and the column starts at 300. In a banner too narrow for the column they
        // shrink to 0.
        const double targetWidth =
            std::max(0.0, (width - (bannerCompareWidth + 2 * folderCompareSectionSpacing) * s) / 2);
        // The banner takes the height it is given: 48 where the region has room for it.
        const double height = this->height();
        targets_[0]->setGeometry(QRectF(0, 0, targetWidth, height).toRect());
        targets_[1]->setGeometry(
            QRectF(targetWidth + folderCompareSectionSpacing * s, 0, targetWidth, height).toRect());
        column = QRectF(width - bannerCompareWidth * s, 0, bannerCompareWidth * s, height);
        // Laid over the bottom edge, so it takes no height from the targets.
        progress_->setGeometry(
            QRectF(0, height - progressHeight * s, width, progressHeight * s).toRect());
    } else {
        // The column goes by the width given in the layout, not by the widget's own, so a resize
        // does not stretch it.
        const double width = std::max(1.0, layout_.width);
        double y = 0;
        for (auto* target : targets_) {
            target->setGeometry(QRectF(0, y, width, sideTargetHeight).toRect());
            y += sideTargetHeight + folderCompareSectionColumnSpacing;
        }
        column = QRectF(0, y, width, sideCompareHeight);
        y += sideCompareHeight + folderCompareSectionColumnSpacing;
        progress_->setGeometry(QRectF(0, y, width, progressHeight).toRect());
    }
    compareColumn_->setGeometry(column.toRect());
    // Open and Compare share what the 1-point divider leaves.
    const double inset = (layout_.kind == FolderCompareSectionLayout::Kind::banner ? 10 : 0) * s;
    // With a column 48 high at scale 1 each half is 23.5: Open runs from 0 to 23.5 and Compare
    // from 24.5 to 48, before rounding to whole pixels.
    const double half = (column.height() - s) / 2;
    openButton_->setGeometry(QRectF(inset, 0, column.width() - 2 * inset, half).toRect());
    compareButton_->setGeometry(QRectF(inset, half + s, column.width() - 2 * inset, half).toRect());
    // Centred 35 scaled points to the right of the button's middle, beside the word: in a button
    // 100 wide a spinner of 12 starts at 50 + 35 - 6 = 79.
    spinner_->move(
        static_cast<int>(compareButton_->width() / 2.0 + 35 * s - spinner_->width() / 2.0),
        (compareButton_->height() - spinner_->height()) / 2);
    // In the column's own coordinates, so the popover's anchor follows the column without knowing
    // where the section is.
    presenter_->move(compareColumn_->width() / 2, compareColumn_->height() / 2);
    // Above the targets and the column, whose bottom edge it overlaps in the banner.
    progress_->raise();
}

// Both roots are worked out before either is written, so setting the capture root cannot sway the
// choice of the output root. A root with no value in the result is left as it is.
void FolderCompareSection::fillMissingCompareRoots() {
    auto& folders = viewModel_.folders();
    const auto& state = folders.state();
    const auto fill =
        filledCompareSectionRoots(state.compareCaptureRootPath, state.compareOutputRootPath,
                                  state.folderCompareReport ? &*state.folderCompareReport : nullptr,
                                  folders.sessionDocumentFolderPath());
    if (fill.captureRoot) {
        folders.setCompareCaptureRootPath(*fill.captureRoot);
    }
    if (fill.outputRoot) {
        folders.setCompareOutputRootPath(*fill.outputRoot);
    }
}

void FolderCompareSection::chooseCompareFolder(CompareSectionSlot slot) {
    auto& folders = viewModel_.folders();
    // The flag is the controller's, so one open panel blocks both targets, and those of another
    // section on the same controller.
    if (folders.state().isChoosingCompareFolder) {
        return;
    }
    const auto other =
        slot == CompareSectionSlot::first ? CompareSectionSlot::second : CompareSectionSlot::first;
    platform::FileChooserRequest request;
    request.kind = platform::FileChooserRequest::Kind::folder;
    request.message = std::string(compareSectionPanelMessage(slot));
    request.prompt = "Use Folder";
    request.canCreateFolders = false;
    // The start folder is worked out from this slot's root, the other slot's and the session's
    // folder; if none comes of it, the request's own default stands.
    if (const auto start = compareSectionPanelStartFolder(storedRoot(slot), storedRoot(other),
                                                          folders.sessionDocumentFolderPath())) {
        request.startFolder = *start;
    }
    // Set before the panel is asked for, so the reset in the answer always comes after it.
    folders.setChoosingCompareFolder(true);
    dismissChooser_ = viewModel_.fileChooser().choose(
        request, [self = QPointer<FolderCompareSection>(this),
                  slot](std::optional<std::filesystem::path> chosen) {
            // The section may have been deleted while the panel was open; its destructor has then
            // reset the flag already.
            if (self.isNull()) {
                return;
            }
            // Emptied first, so the destructor will not dismiss a panel that is already closed or
            // reset a flag someone else has set since.
            self->dismissChooser_ = {};
            auto& controller = self->viewModel_.folders();
            controller.setChoosingCompareFolder(false);
            // No path, or an empty one, leaves the stored root alone; the flag is reset by then
            // either way.
            if (chosen && !chosen->empty()) {
                controller.chooseCompareRoot(folderCompareSectionSide(slot),
                                             folders::standardized(chosen->string()));
            }
        });
}

void FolderCompareSection::dropOnTarget(CompareSectionSlot slot, const QMimeData* data) {
    // Only the first dropped item is looked at; if it yields no location, nothing changes.
    if (const auto url = droppedItemURL(firstDroppedItem(data), DroppedTextRule::trimmedPath)) {
        viewModel_.folders().dropCompareRoot(folderCompareSectionSide(slot), *url);
    }
}

void FolderCompareSection::openLastReport() {
    // Asks the state again, since the button's enabled flag is only as fresh as the last refresh.
    if (canOpenReport()) {
        viewModel_.folders().setFolderComparePopoverOpen(true);
    }
}

void FolderCompareSection::startCompare() {
    auto& folders = viewModel_.folders();
    // Closed before the new run starts, so the popover does not stay open on the earlier report.
    folders.setFolderComparePopoverOpen(false);
    folders.compareFolders(compareSectionRootPath(storedRoot(CompareSectionSlot::first)),
                           compareSectionRootPath(storedRoot(CompareSectionSlot::second)), true);
}

}  // namespace lumora::ui
