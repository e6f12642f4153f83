/*
 * Paints two separator widgets through one shared helper, which fills the widget's whole rectangle
 * with faint white, so the line is as thick as the geometry it is given. Both let mouse events
 * pass to what lies beneath.
 */
#include "ui/kit/DockDivider.h"

#include <QPainter>

#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

void paintDivider(QWidget& divider) {
    QPainter painter(&divider);
    painter.fillRect(divider.rect(), white(0.07));
}

}  // namespace

DockDivider::DockDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DockDivider"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DockDivider::paintEvent(QPaintEvent*) {
    paintDivider(*this);
}

SideDockDivider::SideDockDivider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SideDockDivider"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SideDockDivider::paintEvent(QPaintEvent*) {
    paintDivider(*this);
}

}  // namespace lumora::ui
