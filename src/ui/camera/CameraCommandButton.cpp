#include "ui/camera/CameraCommandButton.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "ui/kit/DockButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

CameraCommandButton::CameraCommandButton(const Look& look, const QString& title, QWidget* parent)
    : QWidget(parent),
      look_(look),
      button_(new DockButton(QString(), this)),
      symbolLabel_(new QLabel(button_)),
      title_(new FittedLabel(button_)) {
    symbolLabel_->setObjectName(QStringLiteral("CommandButtonSymbol"));
    symbolLabel_->setAlignment(Qt::AlignCenter);
    symbolLabel_->setFixedHeight(15);
    symbolLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    title_->setObjectName(QStringLiteral("CommandButtonTitle"));
    title_->setText(title);
    title_->setAlignment(Qt::AlignCenter);
    title_->setMinimumScale(look.titleMinimumScale);

    const int margin = DockButton::glowMargin + static_cast<int>(look.inset);
    auto* label = new QVBoxLayout(button_);
    label->setContentsMargins(margin, DockButton::glowMargin, margin, DockButton::glowMargin);
    // The dock button fills this widget: its glows surround this one, in the region.
    button_->setGlowAnchor(*this);
    label->setSpacing(3);
    label->addStretch(1);
    label->addWidget(symbolLabel_);
    label->addWidget(title_);
    label->addStretch(1);

    const int glow = 2 * DockButton::glowMargin;
    setMinimumWidth(static_cast<int>(std::ceil(minimumSurfaceWidth())) + glow);
    setFixedHeight(static_cast<int>(surfaceHeight) + glow);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setLit(false, Qt::white);
    applyFonts();
}

QAbstractButton& CameraCommandButton::button() const {
    return *button_;
}

double CameraCommandButton::minimumSurfaceWidth() const {
    return look_.minimumLabelWidth + 2 * look_.inset;
}

void CameraCommandButton::setLit(bool lit, const QColor& accent) {
    isLit_ = lit;
    DockButton::Style style;
    style.isActive = lit;
    style.activeGlow = lit;
    style.horizontalPadding = look_.inset;
    style.height = surfaceHeight;
    style.activeTint = accent;
    const auto& current = button_->style();
    if (current.isActive != style.isActive || current.activeGlow != style.activeGlow ||
        current.activeTint != style.activeTint || current.height != style.height) {
        button_->setStyle(style);
    }
    title_->setColour(white(dockButtonLook({lit, lit, false, {}}).labelOpacity));
}

void CameraCommandButton::setSymbol(const std::string& name, const QColor& colour) {
    if (name == symbol_ && colour == symbolColour_) {
        return;
    }
    symbol_ = name;
    symbolColour_ = colour;
    symbolLabel_->setPixmap(symbolPixmap(name, look_.symbolSize, colour, devicePixelRatioF()));
    labelChanged();
}

QString CameraCommandButton::title() const {
    return title_->text();
}

void CameraCommandButton::setTypographyScale(double typographyScale) {
    if (typographyScale_ != typographyScale) {
        typographyScale_ = typographyScale;
        applyFonts();
        labelChanged();
    }
}

void CameraCommandButton::applyFonts() {
    title_->setFont(look_.responsiveTitle
                        ? dockResponsiveFont(look_.titleSize, QFont::Bold, typographyScale_)
                        : systemFont(look_.titleSize, QFont::Bold));
}

void CameraCommandButton::setSurfaceGeometry(const QRect& surface) {
    const int glow = DockButton::glowMargin;
    setGeometry(surface.adjusted(-glow, -glow, glow, glow));
    button_->setGeometry(rect());
}

}  // namespace lumora::ui
