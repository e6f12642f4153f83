/*
 * Builds the About panel's fixed-size content in the constructor and handles its two buttons.
 * Close, by click or by key, ends in the close_ callback handed in by the owner; the view doesn't
 * hide itself. Credits toggles a popover through setShowingCredits, and the popover writes its
 * open state back into showingCredits_, so that flag has two writers that must agree.
 */
#include "app/qt/about/LumoraAboutView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt/PanelText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {

namespace {

// Colours are written as #AARRGGBB because a plain name() would drop the alpha of a translucent
// fill. The pressed fill is derived from the normal one: darker(120) divides its brightness by
// 1.2, so a value of 255 becomes about 212, with the alpha kept.
QString buttonSheet(const QColor& fill, const QColor& text, const QColor& edge) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: "
               "6px; padding: 4px 16px; min-height: 20px; }"
               "QPushButton:pressed { background: %4; }")
        .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb), edge.name(QColor::HexArgb),
             fill.darker(120).name(QColor::HexArgb));
}

// The labels are children of the returned widget, so whoever owns that widget frees the whole
// block with it.
QWidget* creditsContent(QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    auto* title = panelLabel(AboutPanelContent::creditsTitle, ui::systemFont(13, QFont::Bold),
                             ui::white(0.92), content);
    title->setAccessibleName(AboutPanelContent::creditsTitle);
    title->setAccessibleDescription(QStringLiteral("header"));
    column->addWidget(title);
    column->addWidget(panelLabel(AboutPanelContent::authorCredit, ui::systemFont(13, QFont::Normal),
                                 ui::white(0.85), content));
    column->addWidget(panelLabel(AboutPanelContent::updatesCredit,
                                 ui::systemFont(13, QFont::Normal), ui::white(0.5), content));
    return content;
}

}  // namespace

LumoraAboutView::LumoraAboutView(const AboutPanelContent& content, std::function<void()> close,
                                 QWidget* parent)
    : QWidget(parent), close_(std::move(close)) {
    // These are the class's own constants, 560 and 490, which hide QWidget::width() and height()
    // inside this class.
    setFixedSize(width, height);
    auto* stack = new QVBoxLayout(this);
    // The desktop draws its own title bar above the panel, so the band the panel leaves free
    // for a title bar drawn over its background is not needed here.
    stack->setContentsMargins(28, 30, 28, 24);
    stack->setSpacing(26);

    auto* header = new QHBoxLayout;
    header->setSpacing(18);
    auto* icon = new QLabel(this);
    icon->setPixmap(roundedApplicationIcon(58, 14));
    icon->setFixedSize(58, 58);
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(8);
    auto* wordmark = new ui::FittedLabel(this);
    wordmark->setText(AboutPanelContent::wordmark);
    wordmark->setFont(trackedFont(ui::systemFont(29, QFont::Medium), 9));
    wordmark->setColour(ui::white(0.92));
    wordmark->setMinimumScale(0.62);
    names->addWidget(wordmark);
    names->addWidget(panelLabel(AboutPanelContent::tagline, ui::systemFont(13, QFont::DemiBold),
                                ui::white(0.5), this));
    header->addLayout(names, 1);
    stack->addLayout(header);

    auto* version = new QVBoxLayout;
    version->setSpacing(6);
    version->addWidget(panelLabel(AboutPanelContent::productName, ui::systemFont(17, QFont::Bold),
                                  ui::white(0.76), this));
    version->addWidget(panelLabel(QString::fromStdString(content.versionLine()),
                                  ui::systemFont(15, QFont::DemiBold), ui::white(0.76), this));
    stack->addLayout(version);

    auto* legal = new QVBoxLayout;
    legal->setSpacing(8);
    const QFont legalFont = ui::systemFont(13, QFont::Medium);
    legal->addWidget(panelLabel(AboutPanelContent::copyright, legalFont, ui::white(0.62), this));
    auto* notice = panelLabel(AboutPanelContent::notice, legalFont, ui::white(0.62), this);
    // The fixed width leaves 560 - 28 - 28 = 504 pixels for text; a longer notice has to wrap, as
    // the panel can't grow.
    notice->setWordWrap(true);
    legal->addWidget(notice);
    stack->addLayout(legal);
    // Takes up the height left over, which keeps the button row at the bottom edge.
    stack->addStretch(1);

    auto* buttons = new QHBoxLayout;
    creditsButton_ = new QPushButton(QStringLiteral("Credits"), this);
    creditsButton_->setStyleSheet(buttonSheet(ui::white(0.1), ui::white(0.88), ui::white(0.2)));
    // A focused push button with autoDefault on clicks itself on Return. Here the key has to pass
    // up to keyPressEvent, which gives it to Close.
    creditsButton_->setAutoDefault(false);
    buttons->addWidget(creditsButton_);
    buttons->addStretch(1);
    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    const QColor accent = ui::toQColor(content.accentColor);
    // Fill and border share the accent, so no separate edge shows on this button.
    closeButton_->setStyleSheet(buttonSheet(accent, QColor(20, 20, 20), accent));
    closeButton_->setDefault(true);
    buttons->addWidget(closeButton_);
    stack->addLayout(buttons);

    // The popover is built on the Credits button, so the button has to exist first.
    creditsPopover_ = new ui::Popover(creditsButton_, PopoverEdge::bottom);
    creditsPopover_->setContent(creditsContent(creditsPopover_));
    // Takes over the open state the popover reports, so the next click on Credits toggles from
    // that and not from what the last click asked for.
    creditsPopover_->setOpenFlagWriter([this](bool open) { showingCredits_ = open; });

    connect(creditsButton_, &QPushButton::clicked, this,
            [this] { setShowingCredits(!showingCredits_); });
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a view made without a callback just ignores
        // the click.
        if (close_) {
            close_();
        }
    });
}

void LumoraAboutView::keyPressEvent(QKeyEvent* event) {
    // Return and Escape are the Close button's, wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        // Goes through click() so that keys and mouse share the one path to close_.
        closeButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The flag is set before the popover is told. If the popover reports back during setPresented, its
// word comes last and stands.
void LumoraAboutView::setShowingCredits(bool showing) {
    showingCredits_ = showing;
    creditsPopover_->setPresented(showing);
}

void LumoraAboutView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.17f, 0.17f, 0.17f));
}

}  // namespace lumora
