/*
 * Builds the labels for preferences text; the wrapped kind starts from the plain one and adds word
 * wrap, top-left alignment and an optional height cap.
 */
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
        // As high as that many lines of this font, measured as the label measures them.
        QLabel probe;
        probe.setFont(label->font());
        probe.setWordWrap(true);
        // For 3 lines the probe holds "X\nX\nX": the explicit breaks set the line count, and at a
        // width of 1000 a lone X does not wrap and add another. With 0 no cap is set and the label
        // may grow.
        probe.setText(QStringLiteral("X\n").repeated(maximumLines - 1) + QStringLiteral("X"));
        label->setMaximumHeight(probe.heightForWidth(1000));
    }
    return label;
}

}  // namespace lumora::ui
