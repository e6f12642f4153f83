/*
 * Paints one picker option as a bare button: background, mark, swatch and title. The row keeps no
 * link to its neighbours: a click only runs the action, and the selected look changes when the
 * owner calls setSelected. titleX adds up the columns before the title, and both sizeHint and
 * paintEvent start from it, so the asked width and the drawn text agree.
 */
#include "ui/kit/SettingsPickerOptionRow.h"

#include <QPainter>

#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

constexpr int optionRowPadding = 9;
constexpr int optionRowHeight = 30;
constexpr int optionRowMarkColumn = 14;
constexpr double optionRowMarkSize = 11;
constexpr int optionRowSwatchSize = 10;
constexpr int optionRowSpacing = 8;

}  // namespace

SettingsPickerOptionRow::SettingsPickerOptionRow(const QString& title, bool selected,
                                                 std::optional<QColor> colour,
                                                 std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), selected_(selected), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("SettingsPickerOptionRow"));
    setText(title);
    setFont(systemFont(11.5, QFont::DemiBold));
    setFixedHeight(optionRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    runOnClick(*this, std::move(action));
}

void SettingsPickerOptionRow::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void SettingsPickerOptionRow::setOpacity(double opacity) {
    if (opacity_ != opacity) {
        opacity_ = opacity;
        update();
    }
}

// 31 without a swatch (9 + 14 + 8) and 49 with one, which adds 10 + 8.
int SettingsPickerOptionRow::titleX() const {
    const int swatch = colour_ ? optionRowSwatchSize + optionRowSpacing : 0;
    return optionRowPadding + optionRowMarkColumn + optionRowSpacing + swatch;
}

QSize SettingsPickerOptionRow::sizeHint() const {
    return {titleX() + fontMetrics().horizontalAdvance(text()) + optionRowPadding, optionRowHeight};
}

void SettingsPickerOptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to all that follows and multiplies the colours' own opacity: the title at 0.84 in a
    // row at 0.5 shows at 0.42.
    painter.setOpacity(opacity_);
    if (selected_) {
        painter.fillPath(roundedShape(rect(), 7), white(0.075));
    }
    const double middle = height() / 2.0;
    // Centres the 11-wide mark in its 14-wide column: 9 + 1.5 = 10.5.
    const double markX = optionRowPadding + (optionRowMarkColumn - optionRowMarkSize) / 2;
    painter.drawPixmap(QPointF(markX, middle - optionRowMarkSize / 2),
                       symbolPixmap(selected_ ? "checkmark" : "circle", optionRowMarkSize,
                                    white(selected_ ? 0.82 : 0.34), devicePixelRatioF()));
    if (colour_) {
        const QRectF swatch(optionRowPadding + optionRowMarkColumn + optionRowSpacing,
                            middle - optionRowSwatchSize / 2.0, optionRowSwatchSize,
                            optionRowSwatchSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*colour_);
        painter.drawEllipse(swatch);
        painter.setPen(QPen(white(0.22), 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the 1-wide ring stays within the 10 x 10 swatch.
        painter.drawEllipse(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const int x = titleX();
    // A row narrower than its paddings gets an empty title rectangle, not one of negative width.
    const QRect titleRect(x, 0, std::max(0, width() - x - optionRowPadding), height());
    painter.setPen(white(0.84));
    painter.setFont(font());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, titleRect.width()));
}

}  // namespace lumora::ui
