/*
 * Builds the pieces that the hub's popovers are put together from, such as labels, a padded
 * column, a header row and a scroll area. The factories return plain pointers: an object made
 * without a parent belongs to the caller until it is placed in a layout or widget that has one.
 * refitHubPopoverContent() works later, on content already built, and resizes it when its rows
 * have changed.
 */
#include "ui/references/ReferenceHubStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/ThemePalette.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/HairlineCapsuleBorder.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

QColor hubThemeAccent(const DockViewModel& viewModel) {
    return toQColor(accentColor(viewModel.settings().state().orvoSettings.themeColor));
}

QLabel* hubTextLabel(const QString& text, double size, QFont::Weight weight, const QColor& colour,
                     QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(systemFont(size, weight));
    setTextColour(*label, colour);
    // Mouse events pass to the widget beneath, so a label on a clickable row does not swallow the
    // click.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* hubCaptionLabel(const QString& text, double size, QFont::Weight weight, double opacity,
                        double tracking) {
    auto* label = hubTextLabel(text.toUpper(), size, weight, white(opacity));
    // The spacing is set on a copy of the label's font, which has to be assigned again to take
    // effect.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    label->setFont(font);
    return label;
}

void paintHubCapsule(QPainter& painter, const QRectF& rect, double fillOpacity,
                     double borderOpacity) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius of half the height makes the ends full half circles.
    painter.fillPath(roundedShape(rect, rect.height() / 2), white(fillOpacity));
    paintHairlineCapsuleBorder(painter, rect, borderOpacity);
}

// Installs the layout on the popover, which must not have one yet. A width of 310 leaves 310 - 14
// = 296 for the column.
QVBoxLayout* hubPopoverColumn(QWidget& popover, int width, int spacing) {
    popover.setFixedWidth(width);
    fillWithPopoverBackground(popover);
    auto* layout = new QVBoxLayout(&popover);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* hubPopoverHeaderRow(const QString& title) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new PopoverHeader(title));
    row->addStretch(1);
    // The stretch keeps the title at the left; widgets the caller adds afterwards end up at the
    // right edge.
    return row;
}

QFrame* hubDivider() {
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,20); border: none;"));
    return divider;
}

QScrollArea* hubScrollArea(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The keyboard goes to what it holds; the area itself is nothing a reader could name.
    area->setFocusPolicy(Qt::NoFocus);
    // The content takes the viewport's width, which is why the horizontal bar can stay off.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

void refitHubPopoverContent(QWidget& content) {
    // The change signal comes ten times a second with the Lock on: only a new size moves it.
    if (auto* layout = content.layout()) {
        // Applies pending row changes now, so that the size hint compared below is the current
        // one.
        layout->activate();
    }
    if (content.sizeHint() == content.size()) {
        return;
    }
    content.adjustSize();
    // Content that does not sit in a Popover window is resized only.
    if (auto* popover = qobject_cast<Popover*>(content.window())) {
        popover->refit();
    }
}

}  // namespace lumora::ui
