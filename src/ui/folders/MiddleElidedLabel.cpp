/*
 * Keeps the whole text in `full_`, apart from the cut one the label shows. A new text, a resize
 * and a font change each cut again from `full_`, so one cut never builds on another.
 */
#include "ui/folders/MiddleElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>

namespace lumora::ui {

MiddleElidedLabel::MiddleElidedLabel(QWidget* parent) : QLabel(parent) {
    // The layout gives the width; the text follows it instead of asking for its own.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MiddleElidedLabel::setFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    setAccessibleName(text);
    showFitted();
}

void MiddleElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void MiddleElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        showFitted();
    }
}

void MiddleElidedLabel::showFitted() {
    // Margins wider than the label would make this width negative, hence the floor of 0.
    const double available = std::max(0, contentsRect().width());
    setText(QFontMetricsF(font()).elidedText(full_, Qt::ElideMiddle, available));
}

}  // namespace lumora::ui
