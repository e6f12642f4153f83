/*
 * Sizes and paints the illustration without child widgets. The parent calls setCardGeometry, which
 * compares the content's height with the card's and stores how far the widget must extend above
 * and below it; cardRect turns that back into the card's place when painting. paintEvent then
 * draws from back to front: card, glow, head, mock. The height functions and the paint functions
 * share the same measures, so a change to a mock's drawn size has to be made in both.
 */
#include "app/qt/welcome/WelcomeIllustrationView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "app/qt/PanelText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora {

namespace {

using Mock = WelcomeIllustration::Mock;

// Rounds both the card and the application icon's clip.
constexpr double cardRadius = 28;
constexpr double contentPadding = 28;
constexpr double contentSpacing = 23;
constexpr double illustrationIconSide = 118;
constexpr double symbolFrameHeight = 100;
constexpr double symbolSide = 72;

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& fill) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
}

// The half-pixel inset puts the 1-wide line wholly inside the rectangle. Saving the painter keeps
// this pen and brush from reaching the caller's later drawing.
void strokeRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

void drawSymbol(QPainter& painter, const std::string& name, const QPointF& centre, double side,
                const QColor& colour) {
    // The pixmap is requested for the device's pixel ratio, while its position is worked out in
    // logical units from `side`.
    const QPixmap symbol =
        ui::symbolPixmap(name, side, colour, painter.device()->devicePixelRatioF());
    painter.drawPixmap(QPointF(centre.x() - side / 2, centre.y() - side / 2), symbol);
}

// A soft disc: the colour at full strength inside `radius`, fading out over `blur`.
void paintGlow(QPainter& painter, const QPointF& centre, double radius, double blur,
               const QColor& colour) {
    // The gradient spans radius + blur, and the fade starts at radius - blur. With radius 111 and
    // blur 18 it reaches 129, and the inner stop is 93 / 129 = 0.72. The floor of 0 keeps the stop
    // in the gradient's range when the blur exceeds the radius.
    QRadialGradient glow(centre, radius + blur);
    const double inner = std::max(0.0, (radius - blur) / (radius + blur));
    glow.setColorAt(0, colour);
    glow.setColorAt(inner, colour);
    // The outer stop is the same colour at zero alpha, so the edge fades without shifting towards
    // another hue.
    QColor clear = colour;
    clear.setAlphaF(0);
    glow.setColorAt(1, clear);
    // The painter keeps this empty pen and glow brush afterwards, so text drawn later has to set
    // its own pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius + blur, radius + blur);
}

}  // namespace

WelcomeIllustrationView::WelcomeIllustrationView(WelcomeIllustration illustration,
                                                 const SrgbColor& accent, QWidget* parent)
    : QWidget(parent), illustration_(std::move(illustration)), accent_(accent) {
    // The widget is larger than the card and is raised over the text column, so mouse events must
    // pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WelcomeIllustrationView::setCardGeometry(const QRect& card) {
    // The glow and the icon's shadow need a little room even when the content fits.
    constexpr int glowRoom = 24;
    // The excess is halved because the content is centred. Symbol head and tile row need 100 + 23
    // + 58 = 181, or 237 with padding; on a card 180 high, 28.5 sticks out at each end, rounded up
    // to 29, and the overflow is 24 + 29 = 53. A card tall enough gives 0 here and an overflow of
    // 24.
    const double beyond = std::max(0.0, (contentHeight() + 2 * contentPadding - card.height()) / 2);
    overflow_ = glowRoom + static_cast<int>(std::ceil(beyond));
    // cardRect depends on both stored values, so they have to change together with the geometry.
    cardHeight_ = card.height();
    setGeometry(card.adjusted(0, -overflow_, 0, overflow_));
}

// Undoes the growth made by setCardGeometry: the card starts `overflow_` below the widget's top
// and spans its full width.
QRectF WelcomeIllustrationView::cardRect() const {
    return QRectF(0, overflow_, width(), cardHeight_);
}

double WelcomeIllustrationView::contentHeight() const {
    return headHeight() + contentSpacing + mockHeight();
}

double WelcomeIllustrationView::headHeight() const {
    return illustration_.head == WelcomeIllustration::Head::applicationIcon ? illustrationIconSide
                                                                            : symbolFrameHeight;
}

// These heights have to match what the paint functions draw. Folder rows come to 3 * 34 + 2 * 7 =
// 116, with the row height and gap that paintFolderRows steps by; 42 is the box side in
// paintDevices. The motto's height follows the font, so it can differ between systems.
double WelcomeIllustrationView::mockHeight() const {
    switch (illustration_.mock) {
        case Mock::tileRow:
            return 58;
        case Mock::folderRows:
            return 3 * 34 + 2 * 7;
        case Mock::deviceIcons:
            return 42;
        case Mock::permissionCapsules:
            return 30;
        case Mock::mottoLine:
            return QFontMetricsF(ui::systemFont(11, QFont::Bold)).height();
    }
    // The switch has no default, which lets a compiler warn when a new mock is not handled; this
    // return covers a value outside the enumerators.
    return 0;
}

void WelcomeIllustrationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    paintCard(painter, card);
    // Drawn after the card so that it tints it, and before the head and mock so that they stay on
    // top.
    paintGlow(painter, card.center(), 120 - 9, 18, ui::toQColor(accent_, 0.14));

    // The content is centred on the card and may reach beyond a low card, never cut or scaled.
    const double width = std::max(0.0, card.width() - 2 * contentPadding);
    const double height = contentHeight();
    const QRectF content(card.center().x() - width / 2, card.center().y() - height / 2, width,
                         height);
    // The head takes the top of the content and the mock its bottom. As contentHeight is their sum
    // plus contentSpacing, exactly that gap of 23 is left between them.
    paintHead(painter, QRectF(content.left(), content.top(), width, headHeight()));
    paintMock(painter,
              QRectF(content.left(), content.bottom() - mockHeight(), width, mockHeight()));
}

void WelcomeIllustrationView::paintCard(QPainter& painter, const QRectF& card) const {
    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    // The tint runs diagonally, from the accent at the top left to a faint white at the bottom
    // right.
    QLinearGradient tint(card.topLeft(), card.bottomRight());
    tint.setColorAt(0, ui::toQColor(accent_, 0.22));
    tint.setColorAt(1, ui::white(0.035));
    painter.fillPath(shape, tint);
    strokeRounded(painter, card, cardRadius, ui::toQColor(accent_, 0.32));
}

void WelcomeIllustrationView::paintHead(QPainter& painter, const QRectF& area) const {
    const QPointF centre = area.center();
    if (illustration_.head == WelcomeIllustration::Head::applicationIcon) {
        // Half the icon is 59, so the glow ends 59 + 28 = 87 from the centre and shows 28 beyond
        // the icon's sides.
        paintGlow(painter, centre, illustrationIconSide / 2, 28, ui::toQColor(accent_, 0.45));
        const QRectF frame(centre.x() - illustrationIconSide / 2,
                           centre.y() - illustrationIconSide / 2, illustrationIconSide,
                           illustrationIconSide);
        const qreal ratio = painter.device()->devicePixelRatioF();
        // The icon is requested in device pixels, 236 at a ratio of 2, and then drawn into the
        // logical 118 frame, so it stays sharp on dense screens.
        QPixmap icon = ui::applicationIconPixmap(static_cast<int>(illustrationIconSide * ratio));
        painter.save();
        QPainterPath clip;
        clip.addRoundedRect(frame, cardRadius, cardRadius);
        // The clip rounds the icon's corners. It must be undone before returning, or the mock
        // painted next would be cut to the icon's shape.
        painter.setClipPath(clip);
        painter.drawPixmap(frame, icon, QRectF(icon.rect()));
        painter.restore();
        return;
    }
    drawSymbol(painter, illustration_.headSymbol, centre, symbolSide, ui::toQColor(accent_));
}

void WelcomeIllustrationView::paintMock(QPainter& painter, const QRectF& area) const {
    switch (illustration_.mock) {
        case Mock::tileRow:
            paintTiles(painter, area);
            return;
        case Mock::folderRows:
            paintFolderRows(painter, area);
            return;
        case Mock::deviceIcons:
            paintDevices(painter, area);
            return;
        case Mock::permissionCapsules:
            paintCapsules(painter, area);
            return;
        case Mock::mottoLine:
            paintMotto(painter, area);
            return;
    }
}

void WelcomeIllustrationView::paintTiles(QPainter& painter, const QRectF& area) const {
    const auto count = static_cast<double>(illustration_.tiles.size());
    // With no tiles, the width below would be divided by zero.
    if (count == 0) {
        return;
    }
    constexpr double spacing = 8;
    // The tiles share what the gaps leave: 4 tiles across 300 are (300 - 3 * 8) / 4 = 69 wide
    // each.
    const double tileWidth = (area.width() - spacing * (count - 1)) / count;
    const QFont labelFont = ui::systemFont(10, QFont::Bold);
    const QFontMetricsF metrics(labelFont);
    constexpr double symbolSize = 20;
    // Symbol, a gap of 6 and one text line are centred in the tile as a single block, so the
    // label's height also moves the symbol.
    const double stackHeight = symbolSize + 6 + metrics.height();
    for (std::size_t i = 0; i < illustration_.tiles.size(); ++i) {
        const auto& tile = illustration_.tiles[i];
        const QRectF box(area.left() + i * (tileWidth + spacing), area.top(), tileWidth,
                         area.height());
        fillRounded(painter, box, 12, QColor::fromRgbF(0, 0, 0, 0.26f));
        strokeRounded(painter, box, 12, ui::white(0.09));
        const double top = box.center().y() - stackHeight / 2;
        drawSymbol(painter, tile.symbol, QPointF(box.center().x(), top + symbolSize / 2),
                   symbolSize, ui::white(0.82));
        painter.setFont(labelFont);
        painter.setPen(ui::white(0.82));
        painter.drawText(QRectF(box.left(), top + symbolSize + 6, box.width(), metrics.height()),
                         Qt::AlignCenter, QString::fromStdString(tile.label));
    }
}

void WelcomeIllustrationView::paintFolderRows(QPainter& painter, const QRectF& area) const {
    const QFont labelFont = ui::systemFont(11, QFont::Bold);
    const QFont countFont = ui::systemFont(10, QFont::Bold);
    for (std::size_t i = 0; i < illustration_.folderRows.size(); ++i) {
        const auto& row = illustration_.folderRows[i];
        // Rows start 41 apart, at 0, 41 and 82; the third ends at 116, the height that mockHeight
        // reserves.
        const QRectF box(area.left(), area.top() + i * (34 + 7), area.width(), 34);
        fillRounded(painter, box, 10, QColor::fromRgbF(0, 0, 0, 0.24f));
        const QRectF inner = box.adjusted(12, 0, -12, 0);
        // Centred 8 in, the 16-wide symbol starts flush with the inner edge; the label starts at
        // 24, which leaves a gap of 8.
        drawSymbol(painter, "folder.fill", QPointF(inner.left() + 8, inner.center().y()), 16,
                   ui::toQColor(accent_));
        painter.setFont(labelFont);
        painter.setPen(ui::white(0.82));
        painter.drawText(inner.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(row.label));
        painter.setFont(countFont);
        painter.setPen(ui::white(0.5));
        painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(row.count));
    }
}

void WelcomeIllustrationView::paintDevices(QPainter& painter, const QRectF& area) const {
    const auto count = static_cast<double>(illustration_.deviceSymbols.size());
    constexpr double side = 42;
    constexpr double spacing = 22;
    // Three devices take 3 * 42 + 2 * 22 = 170. For an empty list this is negative, but the loop
    // then draws nothing.
    const double rowWidth = count * side + (count - 1) * spacing;
    double left = area.center().x() - rowWidth / 2;
    for (const auto& symbol : illustration_.deviceSymbols) {
        const QRectF box(left, area.top(), side, side);
        fillRounded(painter, box, 12, QColor::fromRgbF(0, 0, 0, 0.22f));
        drawSymbol(painter, symbol, box.center(), 26, ui::white(0.82));
        left += side + spacing;
    }
}

void WelcomeIllustrationView::paintCapsules(QPainter& painter, const QRectF& area) const {
    const QFont labelFont = ui::systemFont(10, QFont::Bold);
    const QFontMetricsF metrics(labelFont);
    constexpr double dot = 7;
    constexpr double spacing = 8;
    // The row is centred, so the widths have to be measured before the first capsule can be
    // placed.
    std::vector<double> widths;
    double rowWidth = 0;
    for (const auto& label : illustration_.permissions) {
        // Padding, dot and gap add 12 + 7 + 6 + 12 = 37 to the label's width.
        widths.push_back(12 + dot + 6 + metrics.horizontalAdvance(QString::fromStdString(label)) +
                         12);
        rowWidth += widths.back();
    }
    // Converting to double before subtracting avoids unsigned wrap-around for an empty list, and
    // the floor of 0 then leaves no gap to add.
    rowWidth += spacing * std::max(0.0, static_cast<double>(widths.size()) - 1);
    double left = area.center().x() - rowWidth / 2;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const QRectF capsule(left, area.top(), widths[i], area.height());
        fillRounded(painter, capsule, capsule.height() / 2, QColor::fromRgbF(0, 0, 0, 0.23f));
        painter.setPen(Qt::NoPen);
        // The dots are always green: the capsules never reflect the real permissions.
        painter.setBrush(QColor(52, 199, 89));
        painter.drawEllipse(QRectF(capsule.left() + 12, capsule.center().y() - dot / 2, dot, dot));
        painter.setFont(labelFont);
        painter.setPen(ui::white(0.82));
        // Cutting 25 on the left and 12 on the right leaves exactly the measured label width.
        painter.drawText(capsule.adjusted(12 + dot + 6, 0, -12, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(illustration_.permissions[i]));
        left += widths[i] + spacing;
    }
}

void WelcomeIllustrationView::paintMotto(QPainter& painter, const QRectF& area) const {
    painter.setFont(trackedFont(ui::systemFont(11, QFont::Bold), 1.8));
    painter.setPen(ui::white(0.54));
    painter.drawText(area, Qt::AlignCenter, QString::fromStdString(illustration_.motto));
}

}  // namespace lumora
