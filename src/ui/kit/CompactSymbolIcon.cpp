/*
 * Builds a fixed-size label showing one symbol, drawn for the label's pixel ratio at creation;
 * with a null parent the label is the caller's to delete.
 */
#include "ui/kit/CompactSymbolIcon.h"

#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

QLabel* compactSymbolIcon(std::string_view systemName, int height, const QColor& colour,
                          QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setObjectName(QStringLiteral("compactSymbolIcon"));
    icon->setFixedSize(24, height);
    icon->setAlignment(Qt::AlignCenter);
    // A symbol of 10-point text stands about 10 high.
    icon->setPixmap(symbolPixmap(systemName, 10, colour, icon->devicePixelRatioF()));
    return icon;
}

}  // namespace lumora::ui
