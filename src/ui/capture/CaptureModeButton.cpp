/*
 * Builds a mode button from a dock button with a symbol and title laid over it, and keeps both in
 * step with run state and scale. setState stores what it is given and restyles the parts;
 * setScales resizes them and then replays the stored state, because button height and symbol size
 * are applied only there. The spinner is in no layout, so resizeEvent places it by hand.
 */
#include "ui/capture/CaptureModeButton.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/capture/CaptureModeViewTexts.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

CaptureModeButton::CaptureModeButton(CaptureMode mode, std::function<void()> action,
                                     QWidget* parent)
    : QWidget(parent), mode_(mode), button_(new DockButton(QString(), this)) {
    const auto texts = captureModeTexts(mode);
    setObjectName(QStringLiteral("CaptureModeButton-") + qt(toRawValue(mode)));
    button_->setToolTip(qt(texts.title));
    // The title's line break is for display only; in the accessible name it becomes a space, so
    // "One\nTwo" reads "One Two".
    button_->setAccessibleName(qt(texts.buttonTitle).replace('\n', ' '));
    button_->setFocusPolicy(Qt::TabFocus);
    runOnClick(*button_, std::move(action));

    surface_ = new QWidget(button_);
    // The surface covers the button it belongs to, so it must let the mouse through for clicks to
    // arrive.
    surface_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QVBoxLayout(surface_);
    label->addStretch(1);
    symbolBox_ = new QWidget(surface_);
    symbol_ = new QLabel(symbolBox_);
    symbol_->setAlignment(Qt::AlignCenter);
    label->addWidget(symbolBox_, 0, Qt::AlignHCenter);
    // The spinner sits over the symbol's top trailing corner, 10 right and 8 up of its centre.
    spinner_ = new SmallSpinner(surface_);
    spinner_->hide();
    title_ = new FittedLabel(surface_);
    title_->setObjectName(QStringLiteral("CaptureModeButtonTitle"));
    title_->setText(qt(texts.buttonTitle));
    title_->setMaximumLines(2);
    title_->setMinimumScale(0.78);
    title_->setAlignment(Qt::AlignCenter);
    label->addWidget(title_);
    label->addStretch(1);
    // Sizes and font come first; setState then draws the first symbol, as symbolColour_ is still
    // invalid and differs from the resting colour.
    applyScales();
    setState(false, false, Qt::white, false);
}

// Covers the layout, symbol box and title font only, so a change of scale needs a setState after
// it.
void CaptureModeButton::applyScales() {
    const double s = stripScale_;
    const auto scaled = [s](double length) { return stripScaledLength(length, s); };
    auto* label = surface_->layout();
    label->setContentsMargins(scaled(12), 0, scaled(12), 0);
    label->setSpacing(scaled(3));
    symbolBox_->setFixedSize(scaled(18), scaled(16));
    symbol_->setGeometry(0, 0, scaled(18), scaled(16));
    title_->setFont(stripScaledFont(dockResponsiveFont(8.8, QFont::Bold, typographyScale_), s));
}

void CaptureModeButton::setState(bool isRunning, bool isActive, const QColor& accent,
                                 bool animated) {
    isRunning_ = isRunning;
    isActive_ = isActive;
    accent_ = accent;
    button_->setStyle({.isActive = isActive,
                       .activeGlow = false,
                       .horizontalPadding = 12 * stripScale_,
                       .height = stripScaledLength(buttonHeight, stripScale_),
                       .activeTint = accent},
                      animated);
    // A run or the active mode lights the symbol, but the title follows the active mode alone:
    // running and not active gives an accent symbol over a title at 0.58.
    const QColor colour = isRunning || isActive ? accent : white(0.62);
    // The colour is the only key for redrawing the pixmap. Any other change to its look has to
    // reset symbolColour_, as setScales does.
    if (colour != symbolColour_) {
        symbolColour_ = colour;
        symbol_->setPixmap(symbolPixmap(captureModeTexts(mode_).symbolName, 13 * stripScale_,
                                        colour, devicePixelRatioF()));
    }
    spinner_->setVisible(isRunning);
    title_->setColour(white(isActive ? 0.88 : 0.58));
}

void CaptureModeButton::setScales(double stripScale, double typographyScale) {
    if (stripScale_ == stripScale && typographyScale_ == typographyScale) {
        return;
    }
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    applyScales();
    // The symbol is drawn afresh at its new size, the surface at its new height.
    symbolColour_ = QColor();
    setState(isRunning_, isActive_, accent_, false);
}

void CaptureModeButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = DockButton::glowMargin;
    button_->setGeometry(rect());
    surface_->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
    {
        // Applies the new surface size at once; otherwise the symbol's geometry read next could be
        // the old one.
        surface_->layout()->activate();
        const QPoint centre = symbolBox_->geometry().center();
        // Both are children of the surface and share its coordinates. With the symbol's centre at
        // (40, 20) and a spinner 10 by 10, it moves to (40 + 10 - 5, 20 - 8 - 5) = (45, 7).
        spinner_->move(centre.x() + 10 - spinner_->width() / 2,
                       centre.y() - 8 - spinner_->height() / 2);
        spinner_->raise();
    }
}

}  // namespace lumora::ui
