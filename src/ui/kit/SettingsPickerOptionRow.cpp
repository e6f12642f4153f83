#include "ui/kit/SettingsPickerOptionRow.h"

#include <QPainter>

#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

constexpr int padding = 8;
constexpr int markSize = 12;
constexpr int swatchSize = 10;
constexpr int spacing = 8;

}  // namespace

SettingsPickerOptionRow::SettingsPickerOptionRow(const QString& title, bool selected,
                                                 std::optional<QColor> colour,
                                                 std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), selected_(selected), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("SettingsPickerOptionRow"));
    setText(title);
    setFont(systemFont(12, QFont::Medium));
    runOnClick(*this, std::move(action));
}

void SettingsPickerOptionRow::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

QSize SettingsPickerOptionRow::sizeHint() const {
    const int swatch = colour_ ? swatchSize + spacing : 0;
    return {
        padding + markSize + spacing + swatch + fontMetrics().horizontalAdvance(text()) + padding,
        std::max(26, fontMetrics().height() + 10)};
}

void SettingsPickerOptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        painter.fillPath(roundedShape(rect(), 7), white(0.075));
    }
    const int middle = height() / 2;
    int x = padding;
    painter.drawPixmap(x, middle - markSize / 2,
                       symbolPixmap(selected_ ? "checkmark" : "circle", markSize, white(0.86),
                                    devicePixelRatioF()));
    x += markSize + spacing;
    if (colour_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*colour_);
        painter.drawEllipse(QRectF(x, middle - swatchSize / 2.0, swatchSize, swatchSize));
        x += swatchSize + spacing;
    }
    painter.setPen(white(0.86));
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x - padding, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

}  // namespace lumora::ui
