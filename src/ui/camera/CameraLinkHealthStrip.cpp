/*
 * Lays out a link health panel: a title and gauge in a fixed left column, and chips, sample bars
 * and a drop count in a right column that takes the remaining width. Data enters through
 * setHealth, which the constructor calls once the layout stands and which passes the same health
 * to each part. The gauge, bars and drop count are updated in place, while the chips are thrown
 * away and built anew on each call.
 */
#include "ui/camera/CameraLinkHealthStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/ThemePalette.h"
#include "ui/camera/CameraLinkHealthChip.h"
#include "ui/camera/CameraLinkSampleBars.h"
#include "ui/camera/LinkHealth.h"
#include "ui/camera/LinkHealthPressureGauge.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

constexpr double cornerRadius = 10;

QLabel* titleLabel(QWidget* parent) {
    auto* title = new QLabel(QStringLiteral("LINK HEALTH"), parent);
    QFont font = systemFont(6.8, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    title->setFont(font);
    setTextColour(*title, white(0.42));
    title->setAlignment(Qt::AlignHCenter);
    return title;
}

}  // namespace

CameraLinkHealthStrip::CameraLinkHealthStrip(const CameraConnectionHealth& health, QWidget* parent)
    : QWidget(parent),
      meter_(new CameraLinkHealthMeter(CameraLinkHealthMeter::Size::full)),
      chipRow_(new QWidget),
      chipLayout_(new QHBoxLayout(chipRow_)),
      bars_(new CameraLinkSampleBars),
      drops_(new CameraLinkMetricPill(QStringLiteral("Drops"), QStringLiteral("0"))) {
    setObjectName(QStringLiteral("CameraLinkHealthStrip"));
    setToolTip(QString::fromUtf8(helpText));

    auto* left = new QWidget;
    left->setFixedWidth(76);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(3);
    leftColumn->addWidget(titleLabel(left));
    leftColumn->addWidget(meter_, 0, Qt::AlignHCenter);
    leftColumn->addStretch(1);

    chipLayout_->setContentsMargins(0, 0, 0, 0);
    chipLayout_->setSpacing(4);
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(6);
    rightColumn->addWidget(chipRow_);
    rightColumn->addWidget(bars_);
    rightColumn->addWidget(drops_, 0, Qt::AlignLeft);
    rightColumn->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 7, 8, 7);
    row->setSpacing(8);
    row->addWidget(left, 0, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    setHealth(health);
}

void CameraLinkHealthStrip::setHealth(const CameraConnectionHealth& health) {
    meter_->setHealth(health);
    // takeAt hands over the item, so both it and its widget are deleted here, the widget first
    // because it is reached through the item. The trailing stretch has no widget, and deleting
    // null does nothing. The loop ends when the layout is empty.
    while (auto* item = chipLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& chip : linkHealthChips(health)) {
        std::optional<QColor> dot;
        if (chip.dot) {
            dot = toQColor(*chip.dot);
        }
        auto* view = new CameraLinkHealthChip(qt(chip.title), toQColor(chip.foreground),
                                              toQColor(chip.background), dot);
        // This makes chipRow_ the chip's parent and owner. The explicit show makes a chip added to
        // a visible strip appear at once.
        chipLayout_->addWidget(view);
        view->show();
    }
    // The loop above removed the old stretch with the chips; without a new one the chips would not
    // stay packed to the left.
    chipLayout_->addStretch(1);
    bars_->setHealth(health);
    drops_->setValue(QString::number(health.dropCount));
}

QStringList CameraLinkHealthStrip::chipTitles() const {
    QStringList titles;
    // Children are listed in the order they were added, which is the order setHealth lays them
    // out.
    for (const auto* chip : chipRow_->findChildren<CameraLinkHealthChip*>()) {
        titles.push_back(chip->title());
    }
    return titles;
}

void CameraLinkHealthStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius, cornerRadius);
    painter.fillPath(path, toQColor(dockBannerShade, 0.74));
    painter.setPen(QPen(toQColor(dockHairline, 0.46), 1));
    painter.drawPath(path);
}

}  // namespace lumora::ui
