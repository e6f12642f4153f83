#include "ui/kit/PopoverRow.h"

#include <QHBoxLayout>

#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

PopoverRow::PopoverRow(QWidget* parent) : QAbstractButton(parent), layout_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("PopoverRow"));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout_->setContentsMargins(horizontalPadding, 0, horizontalPadding, 0);
    setTextColour(*this, defaultTextColour());
}

QColor PopoverRow::defaultTextColour() {
    return white(0.84);
}

QSize PopoverRow::sizeHint() const {
    return {layout_->sizeHint().width(), rowHeight};
}

void PopoverRow::paintEvent(QPaintEvent*) {
    // The row draws nothing itself; its content does. Its whole rectangle still takes clicks.
}

}  // namespace lumora::ui
