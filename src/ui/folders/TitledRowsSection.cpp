/*
 * Stacks a caption, a nested layout for the caller's rows and a stretch, and paints one faint
 * rounded surface behind them all.
 */
#include "ui/folders/TitledRowsSection.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/folders/FolderViewText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

TitledRowsSection::TitledRowsSection(const QString& title, Look look, QWidget* parent)
    : QWidget(parent), cornerRadius_(look.cornerRadius) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
    layout->setSpacing(look.spacing);
    auto* caption = new QLabel(title, this);
    caption->setFont(trackedFont(look.captionSize, look.captionWeight, look.captionTracking, true));
    caption->setContentsMargins(look.captionInset, 0, look.captionInset, 0);
    setTextColour(*caption, white(look.captionOpacity));
    layout->addWidget(caption);
    // Made without a parent: addLayout below hands it to the outer layout, which then owns it.
    // Rows added later land between the caption and the stretch.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(look.rowSpacing);
    layout->addLayout(rows_);
    // Takes up spare height, so the rows stay under the caption when the section is taller than
    // its content.
    layout->addStretch(1);
}

void TitledRowsSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(QRectF(rect()), cornerRadius_), white(0.035));
}

}  // namespace lumora::ui
