/*
 * Paints three small library widgets: a button of stacked words, an empty-state placeholder and a
 * capsule button with a spinner. Their setters compare first and ask for a repaint only on a
 * change; the painting then works from the stored values. Text that is too wide goes through
 * sideLibraryFittedFont, which shrinks it in steps, and is elided if the smallest size is still
 * too wide.
 */
#include "ui/side/SideLibraryParts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/HairlineCapsuleBorder.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/side/SideSessionRules.h"

namespace lumora::ui {

namespace {

// The font at the largest scale down to `minimumScale` at which `text` fits `width`.
QFont sideLibraryFittedFont(double size, QFont::Weight weight, const QString& text, double width,
                            double minimumScale) {
    // With a minimum of 0.7 this tries 1, 0.96, 0.92 and so on down to 0.72. The minimum itself is
    // returned unmeasured, so callers still have to elide.
    for (double scale = 1; scale > minimumScale; scale -= 0.04) {
        const QFont font = systemFont(size * scale, weight);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) {
            return font;
        }
    }
    return systemFont(size * minimumScale, weight);
}

// A radius of half the height makes the ends full half circles.
QPainterPath sideLibraryCapsule(const QRectF& rect) {
    return roundedShape(rect, rect.height() / 2);
}

}  // namespace

// ---- Stacked text

SideLibraryStackedTextButton::SideLibraryStackedTextButton(QStringList lines, QWidget* parent)
    : QAbstractButton(parent), lines_(std::move(lines)) {
    setObjectName(QStringLiteral("SideLibraryStackedTextButton"));
    // Painting uses lines_; the joined text, such as "Add from Capture One", serves the button's
    // text and tooltip.
    setText(lines_.join(QLatin1Char(' ')));
    setToolTip(text());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SideLibraryStackedTextButton::setLook(bool isProminent, const QColor& accent) {
    if (isProminent != isProminent_ || accent != accent_) {
        isProminent_ = isProminent;
        accent_ = accent;
        update();
    }
}

double SideLibraryStackedTextButton::fontSize() const {
    // Font size and height both follow from the number of lines, so sizeHint and the painting stay
    // matched.
    return sideStackedTextMetrics(static_cast<std::size_t>(lines_.size())).fontSize;
}

QSize SideLibraryStackedTextButton::sizeHint() const {
    return {60, static_cast<int>(
                    sideStackedTextMetrics(static_cast<std::size_t>(lines_.size())).height)};
}

void SideLibraryStackedTextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel keeps the whole 1-wide outline inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto shape = roundedShape(frame, 9);
    painter.fillPath(shape, isProminent_ ? accent_ : white(0.1));
    painter.setPen(QPen(isProminent_ ? withAlpha(accent_, 0.4) : white(0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const double size = fontSize();
    const QFont base = systemFont(size, QFont::Black);
    // Taken from the unshrunk font, so lines keep an even distance even when one of them is scaled
    // down.
    const double lineHeight = QFontMetricsF(base).height();
    // Lines are 1 apart: four of them take four line heights plus 3.
    const double block = lineHeight * lines_.size() + (lines_.size() - 1);
    double y = frame.center().y() - block / 2;
    painter.setPen(isProminent_ ? QColor::fromRgbF(0, 0, 0, 0.84F) : white(0.84));
    for (const QString& line : lines_) {
        // Each line shrinks to 70 % before it is cut.
        const QFont font = sideLibraryFittedFont(size, QFont::Black, line, frame.width() - 4, 0.7);
        painter.setFont(font);
        painter.drawText(QRectF(frame.left() + 2, y, frame.width() - 4, lineHeight),
                         Qt::AlignCenter,
                         QFontMetricsF(font).elidedText(line, Qt::ElideRight, frame.width() - 4));
        y += lineHeight + 1;
    }
}

// ---- Empty state

SideLibraryEmptyState::SideLibraryEmptyState(std::string icon, QString title, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), title_(std::move(title)) {
    setObjectName(QStringLiteral("SideLibraryEmptyState"));
    setMinimumHeight(62);
}

void SideLibraryEmptyState::setSubtitle(const QString& subtitle) {
    if (subtitle != subtitle_) {
        subtitle_ = subtitle;
        update();
    }
}

void SideLibraryEmptyState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const QFont titleFont = systemFont(7.8, QFont::Bold);
    // The title wraps at the full width; the 100 is only room to measure in, and the height is
    // then capped at two lines.
    const QRectF titleBounds = QFontMetricsF(titleFont).boundingRect(
        QRectF(0, 0, frame.width(), 100), Qt::AlignHCenter | Qt::TextWordWrap, title_);
    const double titleHeight =
        std::min(titleBounds.height(), 2 * QFontMetricsF(titleFont).lineSpacing());
    // The subtitle stays on one line, shrinking to 65 % before it is elided.
    const QFont subtitleFont =
        sideLibraryFittedFont(7, QFont::DemiBold, subtitle_, frame.width(), 0.65);
    const double subtitleHeight = QFontMetricsF(subtitleFont).height();
    // The sum is symbol 13, gap 4, title, gap 4, subtitle. The steps of y below use the same
    // numbers, so a change to one needs the other.
    double y = frame.center().y() - (13 + 4 + titleHeight + 4 + subtitleHeight) / 2;
    painter.drawPixmap(QPointF(frame.center().x() - 6.5, y),
                       symbolPixmap(icon_, 13, white(0.48), painter.device()->devicePixelRatioF()));
    y += 13 + 4;
    painter.setFont(titleFont);
    painter.setPen(white(0.72));
    painter.drawText(QRectF(frame.left(), y, frame.width(), titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title_);
    y += titleHeight + 4;
    painter.setFont(subtitleFont);
    painter.setPen(white(0.38));
    painter.drawText(
        QRectF(frame.left(), y, frame.width(), subtitleHeight), Qt::AlignCenter,
        QFontMetricsF(subtitleFont).elidedText(subtitle_, Qt::ElideRight, frame.width()));
}

// ---- Action label

SideLibraryActionLabel::SideLibraryActionLabel(QString title, std::string systemImage,
                                               QWidget* parent)
    : QAbstractButton(parent),
      systemImage_(std::move(systemImage)),
      spinner_(new SmallSpinner(this)) {
    setObjectName(QStringLiteral("SideLibraryActionLabel"));
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // isLoading_ starts false and setLoading ignores an unchanged value, so the spinner has to be
    // hidden here.
    spinner_->hide();
}

void SideLibraryActionLabel::setLoading(bool loading) {
    if (loading != isLoading_) {
        isLoading_ = loading;
        spinner_->setVisible(loading);
        update();
    }
}

void SideLibraryActionLabel::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // No layout manages the spinner, so it is centred again whenever the size changes.
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void SideLibraryActionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.fillPath(sideLibraryCapsule(frame), white(0.1));
    paintHairlineCapsuleBorder(painter, frame, 0.1);
    // The capsule is already painted, so it stays visible behind the spinner while title and
    // symbol are left out.
    if (isLoading_) {
        return;
    }
    // 12 is kept free at the sides, 8 goes to the symbol and 4 to the gap: a label 80 wide leaves
    // 56 for the title.
    const double available = frame.width() - 12 - 8 - 4;
    const QFont font = sideLibraryFittedFont(7.8, QFont::Bold, text(), available, 0.72);
    const QFontMetricsF metrics(font);
    const QString title = metrics.elidedText(text(), Qt::ElideRight, available);
    // Symbol, gap and title are centred as one group, measured with the title as elided. The title
    // therefore starts 8 + 4 = 12 from the group's left edge.
    const double width = 8 + 4 + metrics.horizontalAdvance(title);
    const double left = frame.center().x() - width / 2;
    painter.drawPixmap(
        QPointF(left, frame.center().y() - 4),
        symbolPixmap(systemImage_, 8, white(0.84), painter.device()->devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(white(0.84));
    painter.drawText(QRectF(left + 12, frame.top(), width - 12, frame.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

}  // namespace lumora::ui
