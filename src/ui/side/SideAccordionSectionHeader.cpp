/*
 * Builds the clickable tile that heads a sidebar section: child widgets for the symbol, texts and
 * chevron over a surface it paints itself. restyle() derives the children's look from `fields_`,
 * and paintEvent() derives fill, bar and border from the same fields, so both halves switch
 * together. The setters store a changed value and then restyle, except the width, which needs just
 * a new size and layout. A click runs the action and leaves `fields_` alone, so the tile looks
 * open or closed only once setExpanded() is called.
 */
#include "ui/side/SideAccordionSectionHeader.h"

#include <QPainter>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"
#include "ui/side/SideAccordionLook.h"
#include "ui/side/SideTextLines.h"

namespace lumora::ui {

namespace {

constexpr double sideHeaderCornerRadius = 9;
constexpr double sideHeaderBarWidth = 3;
constexpr double sideHeaderHorizontalPadding = 8;
constexpr double sideHeaderIconSize = 13;
constexpr double sideHeaderChevronSize = 7;
constexpr double sideHeaderTitleSpacing = 1;

}  // namespace

// The symbol is read from `fields_`, not from the parameter, which has been moved from by then.
// This relies on `fields_` being declared before the child pointers, since members are initialised
// in declaration order.
SideAccordionSectionHeader::SideAccordionSectionHeader(Fields fields, std::function<void()> action,
                                                       QWidget* parent)
    : QAbstractButton(parent),
      fields_(std::move(fields)),
      icon_(new DockTileSymbol(fields_.systemImage, sideHeaderIconSize, QFont::Bold, Qt::white,
                               this)),
      title_(new FittedLabel(this)),
      subtitle_(new FittedLabel(this)),
      chevron_(new DockTileSymbol("chevron.down", sideHeaderChevronSize, QFont::Black, Qt::white,
                                  this)) {
    setObjectName(QStringLiteral("SideAccordionSectionHeader"));
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(qt(fields_.title));
    title_->setObjectName(QStringLiteral("SideAccordionTitle"));
    title_->setText(qt(sideAccordionTitleText(fields_.title)));
    title_->setMaximumLines(2);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    subtitle_->setObjectName(QStringLiteral("SideAccordionSubtitle"));
    subtitle_->setFont(systemFont(6.7, QFont::DemiBold));
    subtitle_->setColour(white(0.42));
    subtitle_->setMaximumLines(2);
    subtitle_->setMinimumScale(0.72);
    subtitle_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    chevron_->setObjectName(QStringLiteral("SideAccordionChevron"));
    // The action moves into the connection, which keeps it for the button's lifetime. An empty
    // function is allowed and makes the click do nothing here.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    // Runs last because it writes to all four children; it also gives the tile its first size and
    // layout.
    restyle();
}

void SideAccordionSectionHeader::setExpanded(bool isExpanded) {
    // An unchanged value returns without work, so callers may push their state repeatedly without
    // causing a new layout and repaint.
    if (fields_.isExpanded != isExpanded) {
        fields_.isExpanded = isExpanded;
        restyle();
    }
}

void SideAccordionSectionHeader::setAccent(SrgbColor accent) {
    if (fields_.accent != accent) {
        fields_.accent = accent;
        restyle();
    }
}

void SideAccordionSectionHeader::setSubtitle(const std::optional<std::string>& subtitle) {
    if (fields_.subtitle != subtitle) {
        fields_.subtitle = subtitle;
        restyle();
    }
}

void SideAccordionSectionHeader::setHeaderWidth(int width) {
    if (fields_.width != width) {
        fields_.width = width;
        // A hidden widget gets its resize event only when it is about to be shown, so the children
        // are also laid out directly below.
        setFixedSize(sizeHint());
        layoutContent();
    }
}

QSize SideAccordionSectionHeader::sizeHint() const {
    return {fields_.width, headerHeight};
}

int SideAccordionSectionHeader::contentSpacing() const {
    return static_cast<int>(sideAccordionContentSpacing(fields_.subtitle));
}

void SideAccordionSectionHeader::restyle() {
    const bool expanded = fields_.isExpanded;
    const auto look = sideAccordionHeaderLook(expanded, fields_.accent);
    const auto style = sideAccordionTitleStyle(fields_.title);
    auto font = systemFont(style.fontSize, expanded ? QFont::Black : QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking);
    title_->setFont(font);
    title_->setColour(toQColor(look.title));
    icon_->setColour(toQColor(look.icon));
    chevron_->setSystemImage(std::string(look.chevronSymbol));
    chevron_->setColour(toQColor(look.chevron));
    chevron_->setVisible(fields_.showsChevron);
    subtitle_->setText(qt(fields_.subtitle.value_or(std::string())));
    // Visibility is set before layoutContent() runs, which leaves out the subtitle's height when
    // the label is hidden.
    subtitle_->setVisible(sideAccordionShowsSubtitle(fields_.subtitle));
    setToolTip(qt(sideAccordionHelpText(fields_.title, expanded)));
    setAccessibleDescription(qt(std::string(sideAccordionAccessibilityValue(expanded))));
    setAccessibleExpanded(*this, expanded);
    setFixedSize(sizeHint());
    // The size is often unchanged here and then no resize event follows, yet a new font or
    // subtitle can change the row heights, so the layout is asked for explicitly.
    layoutContent();
    update();
}

void SideAccordionSectionHeader::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    layoutContent();
}

// The icon and the titles form one column centred in the header, 8 in from both sides.
void SideAccordionSectionHeader::layoutContent() {
    // Clamped so that a header narrower than 16, such as the default width of 0, gives an empty
    // column instead of a negative one.
    const double columnWidth = std::max(0.0, width() - 2 * sideHeaderHorizontalPadding);
    const QFont titleFont = title_->fittedFont();
    const double titleHeight =
        sideLinesHeight(titleFont, sideWrappedLineCount(title_->text(), titleFont, columnWidth, 2));
    double subtitleHeight = 0;
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the header is not yet on screen, and the subtitle would then be left out of the layout.
    if (!subtitle_->isHidden()) {
        const QFont subtitleFont = subtitle_->fittedFont();
        subtitleHeight = sideLinesHeight(
            subtitleFont, sideWrappedLineCount(subtitle_->text(), subtitleFont, columnWidth, 2));
    }
    const double spacing = contentSpacing();
    const double blockHeight = sideHeaderIconSize + spacing + titleHeight +
                               (subtitleHeight > 0 ? sideHeaderTitleSpacing + subtitleHeight : 0);
    // With no subtitle and a title 10 high the block is 13 + 5 + 10 = 28, so in a height of 56 the
    // icon starts at 14 and the title at 32. A block taller than the tile gives a negative start
    // and overflows equally at both ends.
    double y = (height() - blockHeight) / 2;
    // Places a widget at the running `y` and moves `y` past it, so the calls must follow the order
    // from top to bottom.
    const auto row = [&](QWidget& widget, double rowHeight) {
        widget.setGeometry(QRectF(sideHeaderHorizontalPadding, y, columnWidth, rowHeight).toRect());
        y += rowHeight;
    };
    row(*icon_, sideHeaderIconSize);
    y += spacing;
    row(*title_, titleHeight);
    if (subtitleHeight > 0) {
        y += sideHeaderTitleSpacing;
        row(*subtitle_, subtitleHeight);
    }
    // The chevron sits 6 below the top and 7 in from the trailing side.
    chevron_->setGeometry(
        QRectF(width() - 7 - sideHeaderChevronSize, 6, sideHeaderChevronSize, sideHeaderChevronSize)
            .toRect());
}

void SideAccordionSectionHeader::paintEvent(QPaintEvent*) {
    const auto look = sideAccordionHeaderLook(fields_.isExpanded, fields_.accent);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(roundedShape(frame, sideHeaderCornerRadius), toQColor(look.fill));

    // The bar on the leading edge; an open section's bar glows in the accent.
    const QRectF bar(0, 0, sideHeaderBarWidth, frame.height());
    if (look.barGlow.opacity > 0) {
        // Five nested shapes, each a fifth of the glow's opacity, build a soft edge. At 0.35 each
        // ring paints 0.07; next to the bar all five overlap to about 0.30, and the outermost
        // stands alone. The parts left of, above and below the tile are clipped by the widget.
        for (int ring = 5; ring >= 1; --ring) {
            const QRectF halo = bar.adjusted(-ring, -ring, ring, ring);
            painter.fillPath(roundedShape(halo, 2 + ring),
                             toQColor(withOpacity(look.barGlow, look.barGlow.opacity / 5)));
        }
    }
    // Painted after the rings, which also cover the bar's own area.
    painter.fillPath(roundedShape(bar, 2), toQColor(look.bar));

    QColor border = toQColor(look.border);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a unit of inset keeps the 1-wide stroke inside the widget; centred on the edge itself,
    // its outer half would be clipped.
    painter.drawPath(roundedShape(frame.adjusted(0.5, 0.5, -0.5, -0.5), sideHeaderCornerRadius));
}

}  // namespace lumora::ui
