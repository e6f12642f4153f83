/*
 * Builds a fixed-width panel with a folder's name above two columns of counts, one for star
 * ratings and one for colour tags, where each row is a button that paints itself. The constructor
 * does the work once: it turns the two count maps into rows, asks each row whether the active
 * filter matches it, and connects clicks when a select callback is given. Rows hold their own data
 * and nothing here updates it, so new counts or another filter need a new panel.
 */
#include "ui/folders/MetadataBreakdownPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/folders/FolderViewText.h"
#include "ui/folders/TitledRowsSection.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// One row: a dot or ring, the label and the count, on a capsule that marks the active row.
class MetadataBreakdownRowButton final : public QAbstractButton {
public:
    MetadataBreakdownRowButton(MetadataBreakdownRow row, bool active, QWidget* parent)
        : QAbstractButton(parent), row_(std::move(row)), active_(active) {
        // Reads `row_` rather than `row`, which was moved from in the initialiser list. The text
        // set here is also what `paintEvent` draws through `text()`.
        setText(qt(row_.label));
        setAccessibleName(qt(row_.label));
        setProperty("isActive", active);
        setFixedHeight(22);
        setMinimumWidth(120);
    }

    bool isActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Insetting by half a unit keeps a 1-wide stroke, centred on the frame, wholly inside the
        // widget instead of half clipped at its edges.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        drawCapsule(painter, frame, white(active_ ? 0.13 : 0.035),
                    active_ ? white(0.24) : QColor(Qt::transparent));
        const QRectF dot(7, height() / 2.0 - 4, 8, 8);
        if (row_.dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(*row_.dot));
            painter.drawEllipse(dot);
        } else {
            painter.setPen(QPen(white(0.28), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot);
        }
        const QString count = groupedText(row_.count);
        const QFont countFont = systemFont(10.6, QFont::Bold);
        const double countWidth = QFontMetricsF(countFont).horizontalAdvance(count);
        // The label gets what the count leaves, so the two never overlap. In a row 160 wide with a
        // count 14 wide, the label spans 21 to 135 and the count 139 to 153, leaving 7 at the
        // right.
        drawLine(painter, QRectF(21, 0, width() - 21 - 7 - countWidth - 4, height()), text(),
                 systemFont(10.4, QFont::DemiBold), white(0.62), Qt::AlignLeft);
        drawLine(painter, QRectF(width() - 7 - countWidth, 0, countWidth, height()), count,
                 countFont, white(row_.count > 0 ? 0.7 : 0.32), Qt::AlignRight);
    }

private:
    MetadataBreakdownRow row_;
    bool active_;
};

}  // namespace

MetadataBreakdownPopover::MetadataBreakdownPopover(
    const QString& folderName, const std::map<int, int>& ratingCounts,
    const std::map<int, int>& colorTagCounts, std::optional<CompareMetadataFilter> activeFilter,
    Select onSelect, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MetadataBreakdownPopover"));
    fillWithPopoverBackground(*this);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(10);
    layout->addWidget(new PopoverHeader(QStringLiteral("Selects Breakdown"), this));
    auto* name = new QLabel(this);
    name->setFont(systemFont(13, QFont::Bold));
    setTextColour(*name, white(0.72));
    // The font has to be set before this, since the cut is measured with it. One cut is enough
    // because the panel's width is fixed: 340 fits the 346 left of 360 by the two margins of 7.
    name->setText(QFontMetricsF(name->font()).elidedText(folderName, Qt::ElideMiddle, 340));
    name->setToolTip(folderName);
    layout->addWidget(name);
    auto* sections = new QHBoxLayout;
    sections->setSpacing(10);
    layout->addLayout(sections);
    const auto addSection = [&](const QString& title,
                                const std::vector<MetadataBreakdownRow>& rows) {
        auto* section = new TitledRowsSection(title, TitledRowsSection::Look{}, this);
        for (const auto& row : rows) {
            auto* button = new MetadataBreakdownRowButton(row, row.isActive(activeFilter), section);
            if (onSelect) {
                const auto filter = row.filter;
                // Both captures are copies, because the row list and the constructor's arguments
                // are gone by the time of a click.
                connect(button, &QAbstractButton::clicked, this,
                        [onSelect, filter] { onSelect(filter); });
            } else {
                button->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            section->rows().addWidget(button);
            // `rows_` only borrows the buttons; their Qt parent deletes them.
            rows_.push_back(button);
        }
        sections->addWidget(section, 1);
    };
    addSection(QStringLiteral("Star Ratings"), starRatingBreakdownRows(ratingCounts));
    addSection(QStringLiteral("Color Tags"), colorTagBreakdownRows(colorTagCounts));
}

// The empty callback tests false in the constructor, and that is what makes the rows ignore the
// mouse.
MetadataBreakdownPopover* MetadataBreakdownPopover::forFolderCount(const QString& folderName,
                                                                   const FolderCount& count,
                                                                   QWidget* parent) {
    return new MetadataBreakdownPopover(folderName, count.ratingCounts, count.colorTagCounts,
                                        std::nullopt, {}, parent);
}

}  // namespace lumora::ui
