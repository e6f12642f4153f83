/*
 * Draws a push button from a Look value and swaps its label for a spinner while busy. setLook and
 * setBusy store the new state, then ask for layout and a repaint; sizeHint and paintEvent read
 * that same state, so the measured width and the drawn content share font, spacing and padding.
 * The spinner is a child widget that is moved into place, while label, symbol and busy text are
 * painted.
 */
#include "ui/references/HubCapsuleButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/HairlineCapsuleBorder.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

HubCapsuleButton::HubCapsuleButton(Look look, QWidget* parent)
    : QAbstractButton(parent), spinner_(new SmallSpinner(this)) {
    setCursor(Qt::ArrowCursor);
    spinner_->hide();
    setLook(look);
}

void HubCapsuleButton::setLook(const Look& look) {
    look_ = look;
    setText(look_.text);
    setFont(systemFont(look_.fontSize, look_.weight));
    if (look_.fixedWidth > 0) {
        setFixedSize(look_.fixedWidth, look_.height);
    } else {
        // A look with a fixed width pins both the minimum and the maximum, so both are released
        // here or the button would keep its old width.
        setFixedHeight(look_.height);
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    updateGeometry();
    placeSpinner();
    update();
}

void HubCapsuleButton::setBusy(bool busy, const QString& busyText) {
    if (isBusy_ == busy && busyText_ == busyText) {
        return;
    }
    isBusy_ = busy;
    busyText_ = busyText;
    spinner_->setVisible(busy);
    placeSpinner();
    updateGeometry();
    update();
}

QSize HubCapsuleButton::sizeHint() const {
    if (look_.fixedWidth > 0) {
        return {look_.fixedWidth, look_.height};
    }
    const QFontMetricsF metrics(font());
    double width = metrics.horizontalAdvance(look_.text);
    if (isBusy_) {
        // The wider of label and busy content counts, so the hint does not shrink when work
        // starts: a label of 40 against a spinner of 12, spacing 5 and text of 50 gives 67.
        width = std::max(width,
                         spinner_->width() + look_.spacing + metrics.horizontalAdvance(busyText_));
    }
    if (!look_.symbol.empty()) {
        width += look_.symbolSize + look_.spacing;
    }
    // Rounded up so the content keeps its full width: text 40.3, symbol 9.5, spacing 5 and padding
    // 9 on either side make 72.8, hence 73.
    return {static_cast<int>(std::ceil(width + 2 * look_.horizontalPadding)), look_.height};
}

void HubCapsuleButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
}

// Centres spinner and busy text as one group. In a button 100 wide, a spinner of 12, spacing 5 and
// text of 43 make 60, so the spinner starts at 20.
void HubCapsuleButton::placeSpinner() {
    const QFontMetricsF metrics(font());
    const double textWidth = busyText_.isEmpty() ? 0 : metrics.horizontalAdvance(busyText_);
    const double total = spinner_->width() + (textWidth > 0 ? look_.spacing + textWidth : 0);
    const double x = (width() - total) / 2;
    spinner_->move(static_cast<int>(std::lround(x)), (height() - spinner_->height()) / 2);
}

void HubCapsuleButton::paintEvent(QPaintEvent*) {
    // The width may have changed since the last placement, and the busy text below is positioned
    // from the spinner's geometry.
    placeSpinner();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity());
    const QRectF frame(rect());
    const double radius = look_.cornerRadius.value_or(frame.height() / 2);
    painter.fillPath(roundedShape(frame, radius), look_.fill);
    if (look_.outline.isValid()) {
        painter.setPen(QPen(look_.outline, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the pen width so the stroke lies inside the widget; the radius shrinks
        // by as much to keep the corners parallel.
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
    if (look_.hairlineOpacity > 0) {
        if (look_.cornerRadius) {
            paintHairlineRoundedBorder(painter, frame, *look_.cornerRadius, look_.hairlineOpacity);
        } else {
            paintHairlineCapsuleBorder(painter, frame, look_.hairlineOpacity);
        }
    }
    painter.setFont(font());
    painter.setPen(look_.foreground);
    const QFontMetricsF metrics(font());
    if (isBusy_) {
        if (!busyText_.isEmpty()) {
            // QRect::right() is x + width - 1, so 1 is added to reach the spinner's real edge.
            const QRectF textFrame(spinner_->geometry().right() + 1 + look_.spacing, 0,
                                   metrics.horizontalAdvance(busyText_) + 1, frame.height());
            painter.drawText(textFrame, Qt::AlignVCenter | Qt::AlignLeft, busyText_);
        }
        return;
    }
    const QString text =
        metrics.elidedText(look_.text, Qt::ElideRight, frame.width() - 2 * look_.horizontalPadding);
    const double symbolWidth = look_.symbol.empty() ? 0 : look_.symbolSize + look_.spacing;
    const double textWidth = metrics.horizontalAdvance(text);
    const double x = (frame.width() - symbolWidth - textWidth) / 2;
    if (!look_.symbol.empty()) {
        const QPixmap symbol =
            symbolPixmap(look_.symbol, look_.symbolSize, look_.foreground, devicePixelRatioF());
        painter.drawPixmap(
            QRectF(x, (frame.height() - look_.symbolSize) / 2, look_.symbolSize, look_.symbolSize),
            symbol, QRectF(symbol.rect()));
    }
    painter.drawText(QRectF(x + symbolWidth, 0, textWidth + 1, frame.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text);
}

}  // namespace lumora::ui
