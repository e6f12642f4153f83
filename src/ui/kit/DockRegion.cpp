/*
 * Stacks a caption over a content widget between two equal stretches and resizes caption font,
 * margins and spacing when the scales change.
 */
#include "ui/kit/DockRegion.h"

#include <QVBoxLayout>

#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

DockRegion::DockRegion(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), caption_(new FittedLabel(this)), content_(content) {
    setObjectName(QStringLiteral("DockRegion"));
    caption_->setText(label.toUpper());
    caption_->setColour(white(0.42));
    caption_->setMinimumScale(0.72);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(caption_);
    layout->addWidget(content_);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Runs last, since it needs the layout; the stored scales start at 0, so this first call is
    // not skipped as unchanged.
    setScales(1, 1);
}

void DockRegion::setScales(double stripScale, double typographyScale) {
    if (stripScale_ == stripScale && typographyScale_ == typographyScale) {
        return;
    }
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    QFont font = dockResponsiveFont(8, QFont::Bold, typographyScale);
    // Tracking is set before the strip scaling so that it grows too: at strip scale 1.5 it becomes
    // 1.95, the inset 12 and the spacing 8.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    caption_->setFont(stripScaledFont(font, stripScale));
    const int inset = stripScaledLength(8, stripScale);
    layout()->setContentsMargins(inset, 0, inset, 0);
    layout()->setSpacing(stripScaledLength(5, stripScale));
}

}  // namespace lumora::ui
