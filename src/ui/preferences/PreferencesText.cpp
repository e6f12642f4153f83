#include "ui/preferences/PreferencesText.h"

#include <QLabel>

#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"

namespace lumora::ui {

QLabel* preferencesLabel(const QString& text, double size, QFont::Weight weight,
                         const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(systemFont(size, weight));
    setTextColour(*label, colour);
    return label;
}

QLabel* preferencesWrappedLabel(const QString& text, double size, QFont::Weight weight,
                                const QColor& colour, int maximumLines, QWidget* parent) {
    auto* label = preferencesLabel(text, size, weight, colour, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    if (maximumLines > 0) {
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * maximumLines);
    }
    return label;
}

}  // namespace lumora::ui
