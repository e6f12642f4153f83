/*
 * Shows one chip per issue filter with its row count and reports clicks through a callback. The
 * chips' painters read counts_ and activeFilters_ at the moment they draw; setContent fills both
 * and asks for a repaint. A click only calls the toggle, so a chip changes its look once the owner
 * passes the new filter set to setContent.
 */
#include "ui/folders/CompareFilterBar.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

#include "ui/folders/FolderViewText.h"
#include "ui/folders/PaintedButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

QString compareFilterBarText(FolderCompareIssueFilter filter, int count) {
    return qt(issueFilterLabel(filter)) + QLatin1Char(' ') + groupedText(count);
}

}  // namespace

CompareFilterBar::CompareFilterBar(Toggle toggle, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CompareFilterBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    for (const auto filter : allFolderCompareIssueFilters()) {
        // The filter's numeric value is the index into counts_ and chips_, so it must stay below
        // 5, the size of both arrays.
        const auto index = static_cast<std::size_t>(filter);
        auto* chip = new PaintedButton(
            [this, filter, index](QPainter& painter, const QRectF& rect, const PaintedButton&) {
                const bool active = isActive(filter);
                const auto look = visualStateLook(issueFilterState(filter));
                const QColor colour = toQColor(look.colour);
                drawCapsule(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5),
                            active ? colour : white(0.055),
                            active ? QColor(Qt::transparent) : withAlpha(colour, 0.36));
                const QColor ink = active ? QColor::fromRgbF(0, 0, 0, 0.86f) : colour;
                drawSymbol(painter, QRectF(rect.left() + 7, rect.top(), 10, rect.height()),
                           look.symbol, 9.5, ink);
                drawLine(painter, rect.adjusted(21, 0, -7, 0),
                         compareFilterBarText(filter, counts_[index]), systemFont(9.4, QFont::Bold),
                         active ? QColor::fromRgbF(0, 0, 0, 0.86f) : white(0.68), Qt::AlignLeft);
            },
            QSize(60, 24), this);
        chip->setText(qt(issueFilterLabel(filter)));
        // Each connection holds its own copy of the callback, and an empty one makes the click do
        // nothing.
        connect(chip, &QAbstractButton::clicked, this, [toggle, filter] {
            if (toggle) {
                toggle(filter);
            }
        });
        chips_[index] = chip;
        layout->addWidget(chip);
    }
}

PaintedButton& CompareFilterBar::chip(FolderCompareIssueFilter filter) const {
    return *chips_[static_cast<std::size_t>(filter)];
}

void CompareFilterBar::setContent(const FolderCompareReport& report,
                                  const std::set<FolderCompareIssueFilter>& activeFilters) {
    activeFilters_ = activeFilters;
    const QFont font = systemFont(9.4, QFont::Bold);
    for (const auto filter : allFolderCompareIssueFilters()) {
        const auto index = static_cast<std::size_t>(filter);
        counts_[index] = issueRowCount(report, filter);
        const QString text = compareFilterBarText(filter, counts_[index]);
        chips_[index]->setAccessibleName(text);
        setAccessibleSelected(*chips_[index], activeFilters.contains(filter));
        // The painter leaves 21 to the left of the text (7 margin, 10 symbol, 4 gap) and 7 to its
        // right, 28 in all, so 30 has 2 to spare: a text 70.2 wide gives 71 + 30 = 101. The font
        // measured here must match the one the painter uses, or the label may not fit.
        chips_[index]->setPreferredSize(QSize(
            static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 30, 24));
        chips_[index]->update();
    }
}

}  // namespace lumora::ui
