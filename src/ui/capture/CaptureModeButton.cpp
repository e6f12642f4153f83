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
    button_->setAccessibleName(qt(texts.buttonTitle).replace('\n', ' '));
    button_->setFocusPolicy(Qt::TabFocus);
    runOnClick(*button_, std::move(action));

    surface_ = new QWidget(button_);
    surface_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new QVBoxLayout(surface_);
    label->setContentsMargins(12, 0, 12, 0);
    label->setSpacing(3);
    label->addStretch(1);
    auto* symbolBox = new QWidget(surface_);
    symbolBox->setFixedSize(18, 16);
    symbol_ = new QLabel(symbolBox);
    symbol_->setGeometry(0, 0, 18, 16);
    symbol_->setAlignment(Qt::AlignCenter);
    label->addWidget(symbolBox, 0, Qt::AlignHCenter);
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
    setState(false, false, Qt::white, false);
}

void CaptureModeButton::setState(bool isRunning, bool isActive, const QColor& accent,
                                 bool animated) {
    isRunning_ = isRunning;
    isActive_ = isActive;
    button_->setStyle({.isActive = isActive,
                       .activeGlow = false,
                       .horizontalPadding = 12,
                       .height = buttonHeight,
                       .activeTint = accent},
                      animated);
    const QColor colour = isRunning || isActive ? accent : white(0.62);
    if (colour != symbolColour_) {
        symbolColour_ = colour;
        symbol_->setPixmap(
            symbolPixmap(captureModeTexts(mode_).symbolName, 13, colour, devicePixelRatioF()));
    }
    spinner_->setVisible(isRunning);
    title_->setColour(white(isActive ? 0.88 : 0.58));
    title_->setFont(dockResponsiveFont(8.8, QFont::Bold, typographyScale_));
}

void CaptureModeButton::setTypographyScale(double typographyScale) {
    typographyScale_ = typographyScale;
    title_->setFont(dockResponsiveFont(8.8, QFont::Bold, typographyScale_));
}

void CaptureModeButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = DockButton::glowMargin;
    button_->setGeometry(rect());
    surface_->setGeometry(margin, margin, width() - 2 * margin, height() - 2 * margin);
    if (auto* symbolBox = symbol_->parentWidget(); symbolBox != nullptr) {
        surface_->layout()->activate();
        const QPoint centre = symbolBox->geometry().center();
        spinner_->move(centre.x() + 10 - spinner_->width() / 2,
                       centre.y() - 8 - spinner_->height() / 2);
        spinner_->raise();
    }
}

}  // namespace lumora::ui
