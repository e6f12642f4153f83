/*
 * Builds a page once in the constructor and afterwards only moves its two parts. The illustration
 * and the scrolling text column are siblings placed by hand: a resize runs arrange, which takes
 * the panel's size from the layout functions and gives the text column the rest of the inset area.
 * The text column handles its own overflow by scrolling, whereas the illustration may reach past
 * its card, so their stacking order matters.
 */
#include "app/qt/welcome/WelcomePageView.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/qt/PanelText.h"
#include "app/qt/welcome/WelcomeHighlightRow.h"
#include "app/qt/welcome/WelcomeIllustrationView.h"
#include "app/welcome/WelcomeIllustration.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora {

namespace {

// Gaps between card and text column: the first is vertical, the second horizontal.
constexpr double stackedSpacing = 22;
constexpr double sideBySideSpacing = 46;

QLabel* wrappedLabel(const QString& text, const QFont& font, const QColor& colour,
                     QWidget* parent) {
    auto* label = panelLabel(text, font, colour, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

WelcomePageView::WelcomePageView(const WelcomePage& page, const std::vector<WelcomePage>& pages,
                                 const SrgbColor& accent, QWidget* parent)
    : QWidget(parent) {
    illustration_ = new WelcomeIllustrationView(welcomeIllustration(page, pages), accent, this);

    // A page whose texts do not fit a small window scrolls rather than cut them.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The text widget follows the viewport's width, so the labels wrap to it, and it grows to the
    // viewport's height, which gives the stretches room to centre the texts.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Tab stops on the texts only where they scroll (the arrows then move them); otherwise it
    // walks the guide's buttons alone.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The maximum is 0 while the texts fit and positive once they overflow, so the focus policy
    // follows window size and text length. With `scroll` as the context object, the connection
    // ends when it is destroyed.
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, scroll,
            [scroll](int, int maximum) {
                scroll->setFocusPolicy(maximum > 0 ? Qt::StrongFocus : Qt::NoFocus);
            });
    auto* texts = new QWidget(scroll);
    texts->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    // Together with the stretch at the end, this centres short texts vertically; when the texts
    // overflow, both shrink to nothing.
    column->addStretch(1);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(wrappedLabel(QString::fromStdString(page.eyebrow),
                                    trackedFont(ui::systemFont(12, QFont::Bold), 2),
                                    ui::toQColor(accent), texts));
    heading->addWidget(wrappedLabel(QString::fromStdString(page.title),
                                    ui::systemFont(34, QFont::Bold), Qt::white, texts));
    heading->addWidget(wrappedLabel(QString::fromStdString(page.summary),
                                    ui::systemFont(16, QFont::Medium), ui::white(0.62), texts));
    column->addLayout(heading);
    auto* highlights = new QVBoxLayout;
    highlights->setSpacing(9);
    for (const auto& highlight : page.highlights) {
        highlights->addWidget(new WelcomeHighlightRow(highlight, accent, texts));
    }
    column->addLayout(highlights);
    column->addStretch(1);
    // setWidget takes ownership of the widget and turns its background filling on, so the filling
    // has to be switched off again after this call.
    scroll->setWidget(texts);
    // The page's background shows through the column.
    texts->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 46); border-radius: 3px; "
        "min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    textColumn_ = scroll;
}

// Worked out from the current width on each call and not stored, so it cannot lag behind a resize.
WelcomeArrangement WelcomePageView::arrangement() const {
    return welcomeArrangement(width());
}

void WelcomePageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void WelcomePageView::arrange() {
    const WelcomeSize area{static_cast<double>(width()), static_cast<double>(height())};
    // The panel is sized from the whole page area, while the text column below is measured against
    // the inset area.
    const auto panel = welcomeIllustrationSize(area);
    const double left = welcomePageHorizontalInset;
    const double top = welcomePageVerticalInset;
    // A window smaller than its two insets would give a negative size, so the floor is 0.
    const double insetWidth = std::max(0.0, area.width - 2 * welcomePageHorizontalInset);
    const double insetHeight = std::max(0.0, area.height - 2 * welcomePageVerticalInset);
    if (arrangement() == WelcomeArrangement::stacked) {
        illustration_->setCardGeometry(QRect(static_cast<int>(left), static_cast<int>(top),
                                             static_cast<int>(panel.width),
                                             static_cast<int>(panel.height)));
        // The text column starts 22 below the card and ends at the bottom inset: a panel 200 high
        // leaves it the inset height minus 222, or 0 if that is negative.
        const double textTop = top + panel.height + stackedSpacing;
        textColumn_->setGeometry(static_cast<int>(left), static_cast<int>(textTop),
                                 static_cast<int>(insetWidth),
                                 static_cast<int>(std::max(0.0, top + insetHeight - textTop)));
    } else {
        illustration_->setCardGeometry(QRect(static_cast<int>(left), static_cast<int>(top),
                                             static_cast<int>(panel.width),
                                             static_cast<int>(panel.height)));
        // The same sum across: with an inset width of 900 and a panel 400 wide, the texts start
        // 446 from the inset edge and get 454.
        const double textLeft = left + panel.width + sideBySideSpacing;
        textColumn_->setGeometry(static_cast<int>(textLeft), static_cast<int>(top),
                                 static_cast<int>(std::max(0.0, left + insetWidth - textLeft)),
                                 static_cast<int>(insetHeight));
    }
    // The illustration extends at least 24 past its card, more than the stacked gap of 22, so it
    // overlaps the text column. Being created first it would lie underneath, and content reaching
    // beyond the card would be painted over by the texts.
    illustration_->raise();
}

}  // namespace lumora
