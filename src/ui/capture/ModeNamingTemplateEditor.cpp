/*
 * Wraps the naming text field in a painted frame and lays a placeholder label over it. The caller
 * pushes its state in through setState, which passes the text to the field first and then keeps
 * what paintEvent needs: the enabled flag, the accent and whether there is content. Edits go the
 * other way, from the field straight to the writeText callback, without passing through this
 * widget.
 */
#include "ui/capture/ModeNamingTemplateEditor.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "text/Text.h"
#include "ui/capture/ModeNamingTextView.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ModeNamingTemplateEditor::ModeNamingTemplateEditor(
    std::function<void(const std::string&)> writeText, QWidget* parent)
    : QWidget(parent), field_(new ModeNamingTextView(this)), placeholder_(new QLabel(this)) {
    setObjectName(QStringLiteral("ModeNamingTemplateEditor"));
    auto* stack = new QVBoxLayout(this);
    // Room for the glow around the frame.
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(field_);
    field_->setOnEdit(std::move(writeText));
    placeholder_->setObjectName(QStringLiteral("ModeNamingPlaceholder"));
    placeholder_->setTextFormat(Qt::PlainText);
    // The label lies over the field, so clicks must fall through it to place the caret.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = systemFont(13, QFont::DemiBold);
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    placeholder_->setFont(font);
    // The left offset of 7 equals the side margin of the field's document, so the placeholder
    // starts where typed text does.
    placeholder_->move(7, 8);
    placeholder_->hide();
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
}

void ModeNamingTemplateEditor::setState(const std::string& placeholder, const std::string& text,
                                        bool enabled, const QColor& accent,
                                        const std::vector<std::string>& availableTitles) {
    field_->applyNamingState(text, availableTitles, enabled);
    enabled_ = enabled;
    accent_ = accent;
    hasNamingContent_ = enabled && !text::trimmedWhiteSpace(text).empty();
    // This tests the raw text while the glow tests the trimmed one: a template of two spaces shows
    // neither placeholder nor glow.
    const bool showsPlaceholder = text.empty() && !placeholder.empty();
    placeholder_->setText(qt(placeholder));
    setTextColour(*placeholder_, enabled ? withAlpha(accent, 0.92) : white(0.34));
    placeholder_->adjustSize();
    placeholder_->setVisible(showsPlaceholder);
    placeholder_->raise();
    // The cast relies on the constructor having installed this very effect.
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(enabled ? 1 : 0.5);
    update();
}

void ModeNamingTemplateEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1-wide border covers whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillPath(roundedShape(frame, 7), white(enabled_ ? 0.075 : 0.035));
    if (hasNamingContent_) {
        // The glow, inside the frame: a widget cannot paint outside itself.
        painter.setPen(QPen(withAlpha(accent_, 0.24), 3));
        // A 3-wide pen centred 1.5 inside the frame spans 0 to 3 inwards from it; the border is
        // drawn afterwards, over its outer edge.
        painter.drawPath(roundedShape(frame.adjusted(1.5, 1.5, -1.5, -1.5), 6));
    }
    painter.setPen(QPen(hasNamingContent_ ? withAlpha(accent_, 0.7) : white(0.08), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedShape(frame, 7));
}

}  // namespace lumora::ui
