/*
 * Covers the dock during launch with a rounded panel showing an icon, a title, the current step, a
 * progress bar and a percentage. The setters keep the latest values; a change of orientation or
 * accent runs applyArrangement(), which sets pixmap, fonts and colours and then calls
 * layoutContent() to measure the texts and place the parts. Fonts must therefore be set before the
 * layout runs. A new message or size repeats only the layout, and new progress changes just the
 * figures. Mouse presses stop here and do not reach the view beneath.
 */
#include "ui/shell/LaunchEstablishmentOverlay.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtLiteralText.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/shell/LaunchProgress.h"
#include "ui/shell/LaunchProgressBar.h"

namespace lumora::ui {

namespace {

// Pixel sizes are whole numbers, so a fraction is rounded. A tracking of 0 leaves the font's own
// letter spacing alone.
QFont systemFont(double pixelSize, QFont::Weight weight, double tracking = 0) {
    QFont font;
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setWeight(weight);
    if (tracking > 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    }
    return font;
}

// Digits of equal width keep the percentage from jittering as it counts up.
QFont monospacedFont(double pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setWeight(QFont::Bold);
    return font;
}

// The icon sits in a soft glow of the accent colour this far around it.
constexpr int iconGlow = 6;
// The text column of the row on a strip: room for the longest launch step.
constexpr int rowTextWidth = 220;

// Draws at twice the size and marks the pixmap with a ratio of 2, so it stays sharp on dense
// screens. For a side of 32 the picture measures 44 with its glow and has 88 by 88 pixels, while
// the painter works in the 44 units.
QPixmap glowingIcon(int side, const QColor& accent) {
    const int full = side + 2 * iconGlow;
    QPixmap pixmap(full * 2, full * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap has undefined contents, so it is cleared before anything is blended onto it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(full / 2.0, full / 2.0), full / 2.0);
    QColor inner = accent;
    inner.setAlphaF(0.32f);
    QColor outer = accent;
    outer.setAlphaF(0);
    glow.setColorAt(0.55, inner);
    // The glow is even up to 0.55 of the radius and then fades out. For a full size of 44 that is
    // from 12.1 to 22 from the centre, so the fade begins behind an icon that reaches 16 to each
    // side. The outer stop is the same colour with no opacity, so only the strength changes.
    glow.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(0, 0, full, full));
    painter.drawPixmap(QRectF(iconGlow, iconGlow, side, side), applicationIconPixmap(side * 2),
                       QRectF(0, 0, side * 2, side * 2));
    return pixmap;
}

void setTextColour(QLabel* label, double opacity) {
    label->setStyleSheet(
        QStringLiteral("color: rgba(255, 255, 255, %1); background: transparent;").arg(opacity));
}

}  // namespace

LaunchEstablishmentOverlay::LaunchEstablishmentOverlay(QWidget* parent)
    : QWidget(parent),
      icon_(new QLabel(this)),
      title_(new QLabel(QStringLiteral("ESTABLISHING"), this)),
      messageLabel_(new QLabel(this)),
      percent_(new QLabel(this)),
      bar_(new LaunchProgressBar(this)) {
    setObjectName(QStringLiteral("LaunchEstablishmentOverlay"));
    setAccessibleName(QString::fromUtf8(launchOverlayAccessibilityLabel.data(),
                                        static_cast<int>(launchOverlayAccessibilityLabel.size())));
    icon_->setObjectName(QStringLiteral("LaunchEstablishmentIcon"));
    messageLabel_->setObjectName(QStringLiteral("LaunchEstablishmentMessage"));
    percent_->setObjectName(QStringLiteral("LaunchEstablishmentPercent"));
    platform::showLiterally(*messageLabel_);
    // Presses on the icon go to the overlay, which swallows them like those anywhere else on it.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyArrangement();
    setProgress(0);
}

// The dock view calls this on every refresh; the check spares drawing the icon and styling the
// labels again.
void LaunchEstablishmentOverlay::setVertical(bool isVertical) {
    if (isVertical_ != isVertical) {
        isVertical_ = isVertical;
        applyArrangement();
    }
}

// Needs no new layout: both arrangements give bar and percentage a width that does not depend on
// the figure shown.
void LaunchEstablishmentOverlay::setProgress(double progress) {
    progress_ = progress;
    percent_->setText(percentText());
    bar_->setProgress(progress);
    updateAccessibility();
}

// Keeps the whole message, since the label may hold a shortened one. The layout has to run again
// because shortening and wrapping depend on the text, while the accessible description takes the
// full message.
void LaunchEstablishmentOverlay::setMessage(const QString& message) {
    message_ = message;
    layoutContent();
    updateAccessibility();
}

void LaunchEstablishmentOverlay::setAccent(const QColor& accent) {
    if (accent == accent_) {
        return;
    }
    accent_ = accent;
    bar_->setAccent(accent);
    // The glow is painted into the icon's pixmap, so a new accent means making that pixmap again.
    applyArrangement();
}

QString LaunchEstablishmentOverlay::percentText() const {
    return QStringLiteral("%1%").arg(launchProgressPercent(progress_));
}

// Returns what the label shows, which on a strip can be a message cut short with an ellipsis.
QString LaunchEstablishmentOverlay::messageText() const {
    return messageLabel_->text();
}

void LaunchEstablishmentOverlay::updateAccessibility() {
    updateAccessibleDescription(*this, QString::fromStdString(launchOverlayAccessibilityValue(
                                           progress_, message_.toStdString())));
}

void LaunchEstablishmentOverlay::applyArrangement() {
    // layoutContent() repeats these sides as the literals 38 and 32; the two places must change
    // together.
    const int iconSide = isVertical_ ? 38 : 32;
    icon_->setPixmap(glowingIcon(iconSide, accent_));
    // The label is larger than the icon by the glow on each side: 44 for an icon of 32, 50 for one
    // of 38.
    icon_->setFixedSize(iconSide + 2 * iconGlow, iconSide + 2 * iconGlow);
    if (isVertical_) {
        title_->setFont(systemFont(9, QFont::Bold, 1.2));
        setTextColour(title_, 0.76);
        messageLabel_->setFont(systemFont(12, QFont::DemiBold));
        messageLabel_->setWordWrap(true);
        messageLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        percent_->setFont(monospacedFont(10));
        setTextColour(percent_, 0.68);
        percent_->setAlignment(Qt::AlignCenter);
        title_->setAlignment(Qt::AlignCenter);
    } else {
        title_->setFont(systemFont(10, QFont::Bold, 1.5));
        setTextColour(title_, 0.78);
        messageLabel_->setFont(systemFont(13, QFont::DemiBold));
        messageLabel_->setWordWrap(false);
        messageLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        percent_->setFont(monospacedFont(11));
        setTextColour(percent_, 0.7);
        percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    setTextColour(messageLabel_, 0.94);
    layoutContent();
}

void LaunchEstablishmentOverlay::resizeEvent(QResizeEvent*) {
    layoutContent();
}

// Both the painting and the layout take the panel from here, so the contents stay in line with the
// frame drawn around them.
QRect LaunchEstablishmentOverlay::panelRect() const {
    return rect().adjusted(isVertical_ ? 6 : 0, 4, isVertical_ ? -6 : 0, -4);
}

void LaunchEstablishmentOverlay::layoutContent() {
    const QRect panel = panelRect();
    if (!isVertical_) {
        // Icon, the two texts, the bar (at most 520 wide) and the percentage, in one centred
        // row padded 24 at both ends. The text column's width depends on the strip alone, never
        // on the step shown, so icon and bar stay where they are while the steps change; a
        // longer step is cut short.
        const int available = std::max(0, panel.width() - 48);
        const int titleHeight = title_->sizeHint().height();
        const QFontMetrics messageMetrics(messageLabel_->font());
        // At least 220, but no more than a third of the room and never under 60. A panel 1200 wide
        // has 1152 available and gets 220 if the title is narrower; one 400 wide has 352 and gets
        // 117. The inner maximum also keeps the upper bound of the clamp from falling below the
        // lower one, which std::clamp does not allow.
        const int textWidth = std::clamp(std::max(rowTextWidth, title_->sizeHint().width()), 60,
                                         std::max(60, available / 3));
        const int fixedWidth = 32 + 14 + textWidth + 14 + 14 + 34;
        // Takes what the fixed parts leave. At 1152 available these need 328, and the remaining
        // 824 is capped at 520; at 352 they need 225 and the bar gets 127.
        const int barWidth = std::clamp(available - fixedWidth, 40, 520);
        const int rowWidth = std::min(available, fixedWidth + barWidth);
        int x = panel.left() + 24 + std::max(0, (available - rowWidth) / 2);
        const int midY = panel.center().y();
        // The label starts one glow width early in both directions, so the icon itself, not its
        // glow, lines up with x and the middle line.
        icon_->move(x - iconGlow, midY - 16 - iconGlow);
        x += 32 + 14;
        const int messageHeight = messageMetrics.height();
        const int columnHeight = titleHeight + 3 + messageHeight;
        title_->setGeometry(x, midY - columnHeight / 2, textWidth, titleHeight);
        messageLabel_->setText(messageMetrics.elidedText(message_, Qt::ElideRight, textWidth));
        messageLabel_->setGeometry(x, midY - columnHeight / 2 + titleHeight + 3, textWidth,
                                   messageHeight);
        x += textWidth + 14;
        // Seven high with its top 3 above the middle line, so the bar is centred on it.
        bar_->setGeometry(x, midY - 3, barWidth, 7);
        x += barWidth + 14;
        percent_->setGeometry(x, midY - percent_->sizeHint().height() / 2, 34,
                              percent_->sizeHint().height());
        return;
    }
    // Stacked in a column at most 180 wide, padded 16 at both sides, centred.
    const int columnWidth = std::clamp(panel.width() - 32, 20, 180 - 32);
    const int left = panel.left() + (panel.width() - columnWidth) / 2;
    messageLabel_->setText(message_);
    const QFontMetrics messageMetrics(messageLabel_->font());
    // The height of 10000 is there only so the wrapped text is measured without a limit. The
    // result is then capped at three lines, which keeps a long message from pushing bar and
    // percentage down.
    const int messageHeight = std::min(
        messageMetrics.boundingRect(QRect(0, 0, columnWidth, 10000), Qt::TextWordWrap, message_)
            .height(),
        messageMetrics.lineSpacing() * 3);
    const int titleHeight = title_->sizeHint().height();
    const int percentHeight = percent_->sizeHint().height();
    // The same heights and gaps of 12 that the steps below add to y; a change in one must be made
    // in the other, or the column is no longer centred.
    const int total = 38 + 12 + titleHeight + 12 + messageHeight + 12 + 7 + 12 + percentHeight;
    // If the panel is too short for the column, it starts at the panel's top and runs over at the
    // bottom.
    int y = panel.top() + std::max(0, (panel.height() - total) / 2);
    icon_->move(panel.left() + (panel.width() - 38) / 2 - iconGlow, y - iconGlow);
    y += 38 + 12;
    title_->setGeometry(left, y, columnWidth, titleHeight);
    y += titleHeight + 12;
    messageLabel_->setGeometry(left, y, columnWidth, messageHeight);
    y += messageHeight + 12;
    bar_->setGeometry(left, y, columnWidth, 7);
    y += 7 + 12;
    percent_->setGeometry(left, y, columnWidth, percentHeight);
}

void LaunchEstablishmentOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel border on pixel centres, so it is drawn crisp and
    // entirely inside the panel.
    const QRectF panel = QRectF(panelRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(panel, 15, 15);
    painter.fillPath(shape, QColor::fromRgbF(0.105f, 0.105f, 0.105f, 0.97f));
    QColor border = accent_;
    border.setAlphaF(0.48f);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}

// An ignored press would pass on to the parent, which is marked as a handle for dragging the
// window. Accepting it ends it here, and the release and double click are treated alike.
void LaunchEstablishmentOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void LaunchEstablishmentOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void LaunchEstablishmentOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace lumora::ui
