/*
 * Wraps a fitted text label in a caption that fixes its own height and follows the width it is
 * given.
 */
#include "ui/side/SideSectionLabel.h"

#include "platform/qt/QtText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideAccordionLook.h"

namespace lumora::ui {

SideSectionLabel::SideSectionLabel(const std::string& title, QWidget* parent)
    : QWidget(parent), label_(new FittedLabel(this)) {
    setObjectName(QStringLiteral("SideSectionLabel"));
    // Lets clicks pass through to whatever lies beneath the caption.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label_->setObjectName(QStringLiteral("SideSectionLabelText"));
    auto font = systemFont(7, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    label_->setFont(font);
    label_->setColour(white(0.34));
    label_->setMinimumScale(0.62);
    label_->setAlignment(Qt::AlignCenter);
    label_->setText(qt(sideAccordionTitleText(title)));
    // Must come after the font and text are set, since the height is taken from the label's size
    // hint.
    setFixedHeight(label_->sizeHint().height());
}

QSize SideSectionLabel::sizeHint() const {
    return label_->sizeHint();
}

void SideSectionLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // There is no layout, so the label is stretched to the full width here.
    label_->setGeometry(rect());
}

}  // namespace lumora::ui
