/*
 * Lays out child widgets in a fixed-width column to the right of a thin vertical rail. The
 * constructor builds the nested layouts, addChild appends to the column, and painting draws the
 * rail from the widget's current height.
 */
#include "ui/side/SideAccordionChildren.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ui/kit/QtColors.h"
#include "ui/side/SideAccordionLook.h"

namespace lumora::ui {

namespace {

constexpr int sideChildrenRailLeading = 5;
constexpr int sideChildrenRailWidth = 1;
constexpr int sideChildrenRailInset = 4;
constexpr int sideChildrenRailGap = 6;

}  // namespace

SideAccordionChildren::SideAccordionChildren(int width, QWidget* parent)
    : QWidget(parent),
      innerWidth_(static_cast<int>(std::lround(sideAccordionInnerWidth(width)))),
      column_(new QVBoxLayout) {
    setObjectName(QStringLiteral("SideAccordionChildren"));
    setFixedWidth(width);
    auto* row = new QHBoxLayout(this);
    // The left margin is 5 + 1 + 6 = 12, which keeps the children clear of the painted rail.
    row->setContentsMargins(sideChildrenRailLeading + sideChildrenRailWidth + sideChildrenRailGap,
                            0, 0, 0);
    row->setSpacing(0);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(5);
    auto* children = new QWidget(this);
    children->setObjectName(QStringLiteral("SideAccordionChildrenColumn"));
    children->setFixedWidth(innerWidth_);
    // Installing the layout hands column_ to this inner widget, which also becomes the parent of
    // widgets added later.
    children->setLayout(column_);
    row->addWidget(children, 0, Qt::AlignLeft | Qt::AlignTop);
    row->addStretch(1);
}

void SideAccordionChildren::addChild(QWidget* child) {
    column_->addWidget(child, 0, Qt::AlignHCenter);
}

QRect SideAccordionChildren::railRect() const {
    // A height of 40 gives a rail of 32 starting at y 4; below 8 the clamp prevents a negative
    // height.
    return {sideChildrenRailLeading, sideChildrenRailInset, sideChildrenRailWidth,
            std::max(0, height() - 2 * sideChildrenRailInset)};
}

void SideAccordionChildren::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(railRect(), white(0.15));
}

}  // namespace lumora::ui
