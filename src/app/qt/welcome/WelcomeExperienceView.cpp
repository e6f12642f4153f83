/*
 * Lays out the welcome guide's header, page area and footer, and swaps pages with a slide and
 * fade. The guide object holds the state: the buttons only call it, its change signal runs
 * showCurrentPage, and that reads the guide again to refresh the footer and build a new page. Page
 * changes are also read out to a screen reader, the first one from showEvent and later ones as
 * they are shown. The page area has no layout, so pages are placed by hand.
 */
#include "app/qt/welcome/WelcomeExperienceView.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <utility>

#include "app/qt/PanelText.h"
#include "app/qt/welcome/WelcomeButton.h"
#include "app/qt/welcome/WelcomePageView.h"
#include "app/welcome/WelcomeLayout.h"
#include "ui/kit/AccessibleStatus.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {

namespace {

constexpr int transitionMilliseconds = 340;

// One capsule per page: the current one wide and in the accent, the others small and faint. A
// page change grows the new current capsule and shrinks the old one.
class StepDots final : public QWidget {
public:
    StepDots(const WelcomeExperience& guide, QWidget* parent)
        : QWidget(parent), guide_(guide), shownIndex_(guide.pageIndex()) {
        // Starting shownIndex_ at the guide's page keeps the first refresh from animating.
        setFixedHeight(7);
        animation_.setDuration(240);
        animation_.setEasingCurve(QEasingCurve::InOutQuad);
        animation_.setStartValue(0.0);
        animation_.setEndValue(1.0);
        QObject::connect(&animation_, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             progress_ = value.toDouble();
                             update();
                         });
    }

    // The width is one wide capsule, the small ones and the gaps: five pages give 22 + 4 * 7 + 4 *
    // 7 = 78. It holds during the animation too, since the growing and the shrinking dot share the
    // same extra 15 pixels.
    void refresh() {
        const auto count = static_cast<int>(guide_.pages().size());
        setFixedWidth(22 + (count - 1) * 7 + (count - 1) * 7);
        setAccessibleName(QString::fromStdString(guide_.stepIndicatorLabel()));
        if (guide_.pageIndex() != shownIndex_) {
            previousIndex_ = shownIndex_;
            shownIndex_ = guide_.pageIndex();
            animation_.stop();
            // A hidden row goes straight to the end state; progress_ drops to 0 only if there is
            // someone to see the run.
            progress_ = 1;
            if (isVisible()) {
                progress_ = 0;
                animation_.start();
            }
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor accent = ui::toQColor(guide_.accentColor());
        const QColor faint = ui::white(0.2);
        double left = 0;
        for (int i = 0; i < static_cast<int>(guide_.pages().size()); ++i) {
            // How current this dot is: 1 for the shown page, rising or falling while animating.
            double weight = i == shownIndex_ ? progress_ : 0;
            // At progress 0.25 the new dot is 7 + 15 * 0.25 = 10.75 wide and the old one 18.25. At
            // rest progress_ is 1 and the old dot's weight 0, so previousIndex_ needs no clearing
            // afterwards; its initial -1 matches no dot.
            if (i == previousIndex_) {
                weight = 1 - progress_;
            }
            const double width = 7 + 15 * weight;
            painter.setBrush(QColor::fromRgbF(
                static_cast<float>(faint.redF() + (accent.redF() - faint.redF()) * weight),
                static_cast<float>(faint.greenF() + (accent.greenF() - faint.greenF()) * weight),
                static_cast<float>(faint.blueF() + (accent.blueF() - faint.blueF()) * weight),
                static_cast<float>(faint.alphaF() + (accent.alphaF() - faint.alphaF()) * weight)));
            painter.drawRoundedRect(QRectF(left, 0, width, 7), 3.5, 3.5);
            left += width + 7;
        }
    }

private:
    const WelcomeExperience& guide_;
    int shownIndex_;
    int previousIndex_ = -1;
    double progress_ = 1;
    QVariantAnimation animation_;
};

}  // namespace

WelcomeExperienceView::WelcomeExperienceView(std::unique_ptr<WelcomeExperience> guide,
                                             QWidget* parent)
    : QWidget(parent), guide_(std::move(guide)) {
    setMinimumSize(static_cast<int>(welcomeMinimumSize.width),
                   static_cast<int>(welcomeMinimumSize.height));
    const SrgbColor accent = guide_->accentColor();
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(34, 22, 34, 12);
    header->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(roundedApplicationIcon(34, 8));
    icon->setFixedSize(34, 34);
    header->addWidget(icon);
    header->addWidget(panelLabel(QStringLiteral("LUMORA"),
                                 trackedFont(ui::systemFont(13, QFont::Bold), 2.2), ui::white(0.88),
                                 this));
    header->addStretch(1);
    counter_ = panelLabel(QString(), trackedFont(ui::systemFont(11, QFont::Bold), 1.4),
                          ui::white(0.42), this);
    header->addWidget(counter_);
    stack->addLayout(header);

    pageArea_ = new QWidget(this);
    pageArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without a layout nothing else would resize the page along with this area; eventFilter does
    // it.
    pageArea_->installEventFilter(this);
    stack->addWidget(pageArea_, 1);

    auto* rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, ui::white(0.075));
    rule->setPalette(rulePalette);
    stack->addWidget(rule);
    stack->addSpacing(16);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(34, 0, 34, 24);
    skip_ =
        new WelcomeButton(WelcomeButton::Look::text, QStringLiteral("Skip Guide"), accent, this);
    footer->addWidget(skip_);
    footer->addStretch(1);
    auto* dots = new StepDots(*guide_, this);
    steps_ = dots;
    footer->addWidget(steps_, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    back_ = new WelcomeButton(WelcomeButton::Look::secondary, QStringLiteral("Back"), accent, this);
    buttons->addWidget(back_);
    // The title is left empty here, as refreshFooter sets it for every page.
    primary_ = new WelcomeButton(WelcomeButton::Look::primary, QString(), accent, this);
    buttons->addWidget(primary_);
    footer->addLayout(buttons);
    stack->addLayout(footer);

    connect(skip_, &QAbstractButton::clicked, this, [this] { guide_->skipGuide(); });
    connect(back_, &QAbstractButton::clicked, this, [this] { guide_->back(); });
    connect(primary_, &QAbstractButton::clicked, this, [this] { guide_->primaryAction(); });
    // Any change the guide reports rebuilds the page, even if the index stays the same.
    // Subscribing and the first showCurrentPage come after the widgets are made, because both lead
    // to code that uses them.
    subscription_ = guide_->changes().subscribe([this] { showCurrentPage(true); });
    showCurrentPage(false);
    // The window opens on Next, which Return and Space press.
    primary_->setFocus(Qt::OtherFocusReason);
}

WelcomeExperienceView::~WelcomeExperienceView() {
    // Ends a running slide while the view's members still exist.
    if (transition_) {
        transition_->stop();
    }
}

void WelcomeExperienceView::refreshFooter() {
    counter_->setText(QString::fromStdString(guide_->pageCounter()));
    // The cast holds because the constructor stores nothing but a StepDots in steps_.
    static_cast<StepDots*>(steps_)->refresh();
    back_->setVisible(guide_->showsBackButton());
    primary_->setText(QString::fromStdString(guide_->primaryButtonTitle()));
    primary_->updateGeometry();
    // A new title changes the size hint. Resizing here gives the button its new size at once,
    // before the layout gets round to it.
    primary_->resize(primary_->sizeHint());
}

void WelcomeExperienceView::showCurrentPage(bool animated) {
    refreshFooter();
    // A quick second page change cuts the running slide short, so two of them never move pages at
    // the same time.
    if (transition_) {
        transition_->stop();
    }
    QPixmap outgoing;
    if (page_ != nullptr) {
        if (animated && isVisible()) {
            // Taken before the page is hidden and replaced; the slide moves this picture and not
            // the old widget.
            outgoing = page_->grab();
        }
        page_->deleteLater();
        // deleteLater leaves the page alive until the event loop runs again, so it has to be
        // hidden now.
        page_->hide();
    }
    page_ = new WelcomePageView(guide_->currentPage(), guide_->pages(), guide_->accentColor(),
                                pageArea_);
    placePage();
    page_->show();
    if (animated) {
        announcePage();
    }
    // No picture means there was no earlier page, the view is hidden or no animation was asked
    // for; the new page then simply stands in place.
    if (outgoing.isNull()) {
        return;
    }
    // The old page leaves towards one edge while the new one comes in from the other, both
    // fading.
    auto* oldPage = new QLabel(pageArea_);
    oldPage->setPixmap(outgoing);
    oldPage->setGeometry(pageArea_->rect());
    oldPage->show();
    auto* oldFade = new QGraphicsOpacityEffect(oldPage);
    oldPage->setGraphicsEffect(oldFade);
    auto* newFade = new QGraphicsOpacityEffect(page_);
    page_->setGraphicsEffect(newFade);
    // Going forward over a span of 900, at progress 0.25 the old page is at -225 and the new one
    // at 675; going back, at 225 and -675. They stay one span apart, so they don't overlap.
    const int direction = guide_->direction() > 0 ? 1 : -1;
    const int span = pageArea_->width();
    // The incoming page can be replaced before the slide ends. newFade belongs to that page and
    // goes with it, so it is touched only after this pointer has been checked.
    QPointer<WelcomePageView> incoming = page_;
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(transitionMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, oldPage,
            [oldPage, oldFade, newFade, incoming, direction, span](const QVariant& value) {
                const double progress = value.toDouble();
                oldPage->move(static_cast<int>(-direction * span * progress), 0);
                oldFade->setOpacity(1 - progress);
                if (incoming) {
                    incoming->move(static_cast<int>(direction * span * (1 - progress)), 0);
                    newFade->setOpacity(progress);
                }
            });
    connect(animation, &QVariantAnimation::finished, oldPage, [oldPage, incoming] {
        oldPage->deleteLater();
        if (incoming) {
            incoming->move(0, 0);
            // Removing the effect deletes newFade and lets the page draw directly again.
            incoming->setGraphicsEffect(nullptr);
        }
    });
    // Stopping an animation early doesn't emit finished, so this is what removes the old picture
    // when a slide is cut short.
    connect(animation, &QObject::destroyed, oldPage, [oldPage] { oldPage->deleteLater(); });
    transition_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WelcomeExperienceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // exchange returns the old value, so this runs on the first show alone and not when the window
    // is hidden and shown again.
    if (!std::exchange(announcedFirstPage_, true)) {
        // Once the window is there for a reader, after it has said the window.
        QMetaObject::invokeMethod(
            this, [this] { announcePage(); }, Qt::QueuedConnection);
    }
}

// Joins title, summary and highlights into one text of full sentences, so that a reader pauses
// between them. Blank parts are dropped and a full stop is added where missing: "Layout" and "Pick
// a side." become "Layout. Pick a side."
void WelcomeExperienceView::announcePage() {
    const WelcomePage& page = guide_->currentPage();
    QStringList reading{QString::fromStdString(page.title), QString::fromStdString(page.summary)};
    for (const auto& highlight : page.highlights) {
        reading << QString::fromStdString(highlight.title) + QStringLiteral(": ") +
                       QString::fromStdString(highlight.detail);
    }
    // The last page's Next starts Lumora instead.
    if (guide_->primaryButtonTitle() != "Next") {
        reading << QString::fromStdString(guide_->primaryButtonTitle()) + QStringLiteral(" button");
    }
    QStringList sentences;
    for (QString& sentence : reading) {
        sentence = sentence.trimmed();
        if (!sentence.isEmpty()) {
            sentences << (sentence.endsWith(QLatin1Char('.')) ? sentence
                                                              : sentence + QLatin1Char('.'));
        }
    }
    const QString text = sentences.join(QLatin1Char(' '));
    // Told with the button that has the focus as well, for a reader that comes (or asks
    // where it is) after the page showed.
    ui::updateAccessibleDescription(*primary_, text);
    ui::announceToReader(*primary_, text);
}

void WelcomeExperienceView::placePage() {
    // The area can be resized before the first page exists.
    if (page_ != nullptr) {
        page_->setGeometry(pageArea_->rect());
    }
}

bool WelcomeExperienceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pageArea_ && event->type() == QEvent::Resize) {
        placePage();
    }
    // Passes the event on, so the page area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void WelcomeExperienceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area = rect();
    QLinearGradient base(area.topLeft(), area.bottomRight());
    base.setColorAt(0, QColor::fromRgbF(0.105f, 0.112f, 0.125f));
    base.setColorAt(1, QColor::fromRgbF(0.055f, 0.06f, 0.072f));
    painter.fillRect(area, base);

    // Paints a glow that is flat up to start and fades to nothing at end. The stop is a fraction
    // of the radius: 20 of 500 is 0.04. Beyond end the last colour, with alpha 0, carries on, so
    // filling the whole area leaves the rest unchanged.
    const auto radial = [&](const QPointF& centre, double start, double end, QColor colour) {
        QRadialGradient glow(centre, end);
        glow.setColorAt(start / end, colour);
        colour.setAlphaF(0);
        glow.setColorAt(1, colour);
        painter.fillRect(area, glow);
    };
    radial(area.topLeft(), 10, 620, ui::toQColor(guide_->accentColor(), 0.20));
    radial(area.bottomRight(), 20, 500, ui::white(0.05));
}

}  // namespace lumora
