/*
 * Combines a dock button with a symbol and a fitted title, and keeps all three in step with a
 * strip scale and a typography scale. setLit styles the surface, paintSymbol renders the symbol
 * and applyScales sets fonts and spacing; setScales runs all of them again. The widget is larger
 * than its visible surface by the glow margin on each side, which the minimum width, the label
 * margins and setSurfaceGeometry all account for.
 */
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

// The dock button gets no text of its own, since the symbol and title are child labels on top of
// it.
CameraCommandButton::CameraCommandButton(const Look& look, const QString& title, QWidget* parent)
    : QWidget(parent),
      look_(look),
      button_(new DockButton(QString(), this)),
      symbolLabel_(new QLabel(button_)),
      title_(new FittedLabel(button_)) {
    symbolLabel_->setObjectName(QStringLiteral("CommandButtonSymbol"));
    symbolLabel_->setAlignment(Qt::AlignCenter);
    // Lets the mouse reach the button beneath the symbol.
    symbolLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    title_->setObjectName(QStringLiteral("CommandButtonTitle"));
    title_->setText(title);
    title_->setAlignment(Qt::AlignCenter);
    title_->setMinimumScale(look.titleMinimumScale);

    auto* label = new QVBoxLayout(button_);
    // The dock button fills this widget: its glows surround this one, in the region.
    button_->setGlowAnchor(*this);
    label->addStretch(1);
    label->addWidget(symbolLabel_);
    label->addWidget(title_);
    label->addStretch(1);

    // The region sets the frame: the surface 46 high, lower in a strip drawn at a smaller scale.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setLit(false, Qt::white);
    // Needs the layout created above, which it fetches from the button.
    applyScales();
}

QAbstractButton& CameraCommandButton::button() const {
    return *button_;
}

double CameraCommandButton::minimumSurfaceWidth() const {
    // A label of 52 with insets of 4 at scale 0.5 gives (52 + 8) * 0.5 = 30, without the glow.
    return (look_.minimumLabelWidth + 2 * look_.inset) * stripScale_;
}

void CameraCommandButton::setLit(bool lit, const QColor& accent) {
    isLit_ = lit;
    DockButton::Style style;
    style.isActive = lit;
    style.activeGlow = lit;
    style.horizontalPadding = look_.inset * stripScale_;
    style.height = surfaceHeight * stripScale_;
    style.activeTint = accent;
    // The style is replaced only when one of these five fields differs. Another field set above
    // has to be compared here too, or a change in it alone would not reach the button.
    const auto& current = button_->style();
    if (current.isActive != style.isActive || current.activeGlow != style.activeGlow ||
        current.activeTint != style.activeTint || current.height != style.height ||
        current.horizontalPadding != style.horizontalPadding) {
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
    paintSymbol();
    labelChanged();
}

QString CameraCommandButton::title() const {
    return title_->text();
}

void CameraCommandButton::setScales(double stripScale, double typographyScale) {
    if (stripScale_ != stripScale || typographyScale_ != typographyScale) {
        stripScale_ = stripScale;
        typographyScale_ = typographyScale;
        applyScales();
        paintSymbol();
        // The style's height and padding depend on the strip scale. Passing the present lit state
        // and tint keeps a highlight alive through the rescale.
        setLit(isLit_, button_->style().activeTint);
        labelChanged();
    }
}

void CameraCommandButton::paintSymbol() {
    // Before the first setSymbol there is no name to render, though the scales may already change.
    if (!symbol_.empty()) {
        symbolLabel_->setPixmap(symbolPixmap(symbol_, look_.symbolSize * stripScale_, symbolColour_,
                                             devicePixelRatioF()));
    }
}

void CameraCommandButton::applyScales() {
    const double s = stripScale_;
    const int glow = DockButton::glowMargin;
    const int inset = stripScaledLength(look_.inset, s);
    // The cast relies on the constructor having given the button a QVBoxLayout.
    auto* label = static_cast<QVBoxLayout*>(button_->layout());
    // The button reaches into the glow area, so the glow margin comes first and the inset counts
    // from the surface's edge.
    label->setContentsMargins(glow + inset, glow, glow + inset, glow);
    label->setSpacing(stripScaledLength(3, s));
    symbolLabel_->setFixedHeight(stripScaledLength(15, s));
    // The typography scale affects responsive titles only; the strip scale is applied to both
    // kinds afterwards.
    const QFont title = look_.responsiveTitle
                            ? dockResponsiveFont(look_.titleSize, QFont::Bold, typographyScale_)
                            : systemFont(look_.titleSize, QFont::Bold);
    title_->setFont(stripScaledFont(title, s));
    // Rounded up so that a fractional width never falls below the floor: 30.4 becomes 31, plus the
    // glow on both sides.
    setMinimumWidth(static_cast<int>(std::ceil(minimumSurfaceWidth())) + 2 * glow);
}

void CameraCommandButton::setSurfaceGeometry(const QRect& surface) {
    const int glow = DockButton::glowMargin;
    setGeometry(surface.adjusted(-glow, -glow, glow, glow));
    // No layout of this widget holds the button, so it is resized by hand to fill it.
    button_->setGeometry(rect());
}

}  // namespace lumora::ui
