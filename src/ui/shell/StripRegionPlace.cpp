#include "ui/shell/StripRegionPlace.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "ui/StripLayout.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/WindowDragHandle.h"

namespace lumora::ui {

StripRegionPlace::StripRegionPlace(const QString& objectName, const QString& caption,
                                   QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setObjectName(objectName);
    markAsWindowDragHandle(*this);
    // A reader says the region's name on entering it.
    markAsGroup(*this, caption);
}

void StripRegionPlace::setScales(double stripScale, double typographyScale) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        update();
    }
}

// The held view is deleted first, so pass a different one or null. Deleting it also takes it out
// of the layout, which is made once and reused.
void StripRegionPlace::setView(QWidget* view) {
    // The sidebar's regions are made anew each time the dock turns upright.
    delete view_;
    view_ = view;
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    if (column == nullptr) {
        column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    if (view_ != nullptr) {
        column->addWidget(view_);
    }
    update();
}

void StripRegionPlace::paintEvent(QPaintEvent*) {
    if (view_ != nullptr) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = stripScale_;
    const QRectF surface = QRectF(rect()).adjusted(3 * s, 2 * s, -3 * s, -2 * s);
    // Too small for its margins, nothing is drawn: at scale 1 a width of 6 leaves 6 - 3 - 3 = 0.
    if (surface.width() <= 0 || surface.height() <= 0) {
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(surface, 8 * s, 8 * s);
    painter.fillPath(shape, toQColor(dockControlFill, 0.55));
    painter.setPen(QPen(toQColor(dockHairline, 0.45), 1));
    painter.drawPath(shape);

    QFont font;
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(responsiveFontSize(9, typographyScale_) * s))));
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1 * s);
    painter.setFont(font);
    painter.setPen(white(0.36));
    painter.drawText(surface.adjusted(8 * s, 4 * s, -8 * s, -4 * s), Qt::AlignLeft | Qt::AlignTop,
                     caption_.toUpper());
}

}  // namespace lumora::ui
