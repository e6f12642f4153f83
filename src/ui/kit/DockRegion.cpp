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
    setTypographyScale(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(5);
    layout->addStretch(1);
    layout->addWidget(caption_);
    layout->addWidget(content_);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void DockRegion::setTypographyScale(double typographyScale) {
    QFont font = dockResponsiveFont(8, QFont::Bold, typographyScale);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.3);
    caption_->setFont(font);
}

}  // namespace lumora::ui
