/*
 * Builds the kit's dock widgets one by one and reads back their geometry, fonts, colours and
 * painted pixels. The drawing tests render into a QImage, then sample single pixels or compare the
 * picture with one painted another way, allowing a channel to differ by 2. Button style changes
 * are followed on both paths: animated, where the test pushes the animation to its end by hand,
 * and immediate, where the look is settled on return. The repaint test shows its window and
 * flushes the first paints before it counts, so the count holds only what the later calls cause.
 */
#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "RenderedImage.h"
#include "ui/kit/ConnectionDot.h"
#include "ui/kit/ControlSurface.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockRegion.h"
#include "ui/kit/DropShadowImage.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PaintCounter.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/WindowDragHandle.h"

namespace lumora::ui {
namespace {

TEST(DockChromeTests, RegionCaptionIsCapitalisedAndShrinksBeforeItIsCut) {
    auto* content = new QWidget;
    content->setFixedSize(60, 30);
    DockRegion region(QStringLiteral("Camera settings"), content);
    region.resize(300, 80);
    region.show();
    EXPECT_EQ(region.caption().text(), QStringLiteral("CAMERA SETTINGS"));
    EXPECT_EQ(region.caption().fittedFont().pixelSize(), 8);

    // Only the width drops, so the fit is decided by width alone. The smallest size is 8 x 0.72 =
    // 5.76, taken as 6, and the caption is still too wide for it, so it is both shrunk and cut.
    region.resize(50, 80);
    EXPECT_TRUE(region.caption().isElided());
    EXPECT_EQ(region.caption().fittedFont().pixelSize(), 6);  // 8 x 0.72, rounded
    // The caption sits 5 above the content, 8 in from the leading side.
    EXPECT_EQ(content->x(), 8);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a caption whose
    // bottom is 19 and a content at y 25 leave 25 - 19 - 1 = 5 empty rows.
    EXPECT_EQ(content->y() - region.caption().geometry().bottom() - 1, 5);
}

TEST(DockChromeTests, ConnectionDotShowsTheCameraStatus) {
    ConnectionDot dot;
    const QPoint centre = dot.rect().center();
    struct Case {
        CameraSlotStatus status;
        QColor centreColour;
    };
    for (const Case& row : {
             Case{CameraSlotStatus::none, QColor(0, 0, 0, 0)},
             Case{CameraSlotStatus::active, QColor::fromRgbF(0.18F, 0.82F, 0.50F)},
             Case{CameraSlotStatus::standby, QColor::fromRgbF(0.96F, 0.55F, 0.13F)},
             Case{CameraSlotStatus::disconnected, QColor::fromRgbF(0.94F, 0.32F, 0.30F)},
         }) {
        // One dot goes through all the states, so each row also checks that nothing of the
        // previous status stays in the picture.
        dot.setStatus(row.status);
        const QImage image = renderedImage(dot);
        SCOPED_TRACE(static_cast<int>(row.status));
        // rgba() brings both sides to 8 bits a channel. Comparing the QColor values themselves
        // would also see the finer steps that fromRgbF keeps and a pixel cannot hold.
        EXPECT_EQ(image.pixelColor(centre).rgba(), row.centreColour.rgba());
        // Only the active dot glows beyond its 7 x 7.
        const bool glows = image.pixelColor(centre.x() + 5, centre.y()).alpha() > 0;
        // A 7 pixel wide dot reaches 3 pixels from its centre, so paint found 5 pixels out can
        // only be the glow.
        EXPECT_EQ(glows, row.status == CameraSlotStatus::active);
    }
    // No camera: an empty ring, painted on its edge only.
    dot.setStatus(CameraSlotStatus::none);
    // Three pixels out is the last one inside the 7 pixel width. That the centre stays clear was
    // checked by the first row of the loop.
    EXPECT_GT(renderedImage(dot).pixelColor(centre.x() + 3, centre.y()).alpha(), 0);
}

TEST(DockChromeTests, HeaderAndSurfaceKeepTheirInsets) {
    PopoverHeader header(QStringLiteral("Set 3 Notes"));
    EXPECT_EQ(header.text(), QStringLiteral("SET 3 NOTES"));
    EXPECT_EQ(header.contentsMargins(), QMargins(8, 4, 8, 0));
    EXPECT_EQ(header.font().pixelSize(), 9);

    auto* content = new QWidget;
    ControlSurface surface(content);
    surface.resize(200, 40);
    surface.show();
    // 200 wide less 10 on either side leaves 180, while the full height of 40 is kept.
    EXPECT_EQ(content->geometry(), QRect(10, 0, 180, 40));
}

TEST(DockChromeTests, DockButtonPressShowsAtOnceWhileActiveChangesAnimate) {
    DockButton button(QStringLiteral("Capture"));
    const QColor tint = QColor::fromRgbF(0.96F, 0.55F, 0.13F);
    button.setStyle({.isActive = false,
                     .activeGlow = false,
                     .horizontalPadding = 12,
                     .height = 28,
                     .activeTint = tint});
    // The style's height is that of the surface alone; the widget asks for room for the glow above
    // and below it as well.
    EXPECT_EQ(button.sizeHint().height(), 28 + 2 * DockButton::glowMargin);

    // No event loop turn comes between setDown and the reads, so the pressed look has to be in
    // place when setDown returns.
    button.setDown(true);
    EXPECT_DOUBLE_EQ(button.currentLook().labelOpacity, 0.62);
    EXPECT_EQ(button.currentLook().fill, dockRaisedFill);
    button.setDown(false);
    EXPECT_EQ(button.currentLook().fill, dockControlFill);

    button.setStyle({.isActive = true,
                     .activeGlow = true,
                     .horizontalPadding = 12,
                     .height = 28,
                     .activeTint = tint});
    // Right after the change the look is still the resting one; the animation carries it over.
    EXPECT_EQ(button.currentLook().fill, dockControlFill);
    // The animation is reached as a child object of the button. If the button gained a second
    // QVariantAnimation, this lookup could return the wrong one.
    auto* animation = button.findChild<QVariantAnimation*>();
    ASSERT_NE(animation, nullptr);
    // Jumping to the end time applies the final values within this call, so the test neither waits
    // nor depends on timer speed.
    animation->setCurrentTime(animation->duration());
    const DockButtonLook settled = button.currentLook();
    EXPECT_DOUBLE_EQ(settled.borderWidth, 1.4);
    EXPECT_NEAR(settled.fill.opacity, 0.10, 1e-6);
    EXPECT_NEAR(settled.innerGlow.opacity, 0.78, 1e-6);
}

// The largest difference of any channel of any pixel.
int largestDifference(const QImage& first, const QImage& second) {
    // Both images are brought to one format first, so that pixel() returns values of the same kind
    // for each.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (a.size() != b.size()) {
        // Two 8-bit channels differ by 255 at most, so 256 exceeds every real difference and
        // images of unequal size fail any limit.
        return 256;
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Over the strip's grey, as the button sits on it.
QImage onStripGrey(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An image made from a size starts with undefined pixels; the fill gives both pictures of a
    // comparison the same opaque ground.
    image.fill(QColor::fromRgbF(0.17F, 0.17F, 0.18F));
    return image;
}

TEST(DockChromeTests, ASettledButtonDrawsFromItsCachedSurfaceWhatItWouldPaintDirectly) {
    // The button has no text because paintSurface is given no label: a title would appear in the
    // rendered picture only.
    DockButton button{QString()};
    button.resize(96, 56);
    const auto style = [](bool lit, QColor tint) {
        return DockButton::Style{.isActive = lit,
                                 .activeGlow = lit,
                                 .horizontalPadding = 4,
                                 .height = 46,
                                 .activeTint = tint};
    };
    // Lit in one accent, then another, then unlit: the cache follows each look.
    for (const auto& [lit, tint] : {std::pair{true, QColor::fromRgbF(0.96F, 0.55F, 0.13F)},
                                    std::pair{true, QColor::fromRgbF(0.2F, 0.6F, 1.0F)},
                                    std::pair{false, QColor(Qt::white)}}) {
        button.setStyle(style(lit, tint), false);
        ASSERT_FALSE(button.isAnimating());
        QImage cached = onStripGrey(button.size());
        // Passing DrawChildren alone leaves out the window background, which would otherwise cover
        // the grey.
        button.render(&cached, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage direct = onStripGrey(button.size());
        QPainter painter(&direct);
        DockButton::paintSurface(painter, QRectF(button.rect()), button.currentLook());
        painter.end();
        EXPECT_LE(largestDifference(cached, direct), 2) << lit;
    }
}

TEST(DockChromeTests, ADockButtonGivenTheStyleItHasRepaintsNothing) {
    QWidget window;
    auto* button = new DockButton(QStringLiteral("Save"), &window);
    const DockButton::Style style{.isActive = true,
                                  .activeGlow = true,
                                  .horizontalPadding = 4,
                                  .height = 46,
                                  .activeTint = QColor::fromRgbF(0.96F, 0.55F, 0.13F)};
    // Setting the first style without animation leaves no frames running that would later be
    // counted as repaints.
    button->setStyle(style, false);
    button->setGeometry(0, 0, 80, 56);
    window.resize(100, 60);
    window.show();
    deliverPaints();

    PaintCounter paints;
    // Both forms of the call are tried, the animating default and the immediate one. The
    // isAnimating check below also catches an animation that has started but not painted yet.
    button->setStyle(style);
    button->setStyle(style, false);
    deliverPaints();
    EXPECT_EQ(paints.count(button), 0);
    EXPECT_FALSE(button->isAnimating());
}

TEST(DockChromeTests, TheCachedDropShadowIsTheShadowTheEffectCasts) {
    // A lit button's look as the source: a translucent fill, a border and soft glows.
    QImage source(96, 56, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    {
        // The inner block ends the painter, so the drawing is complete before the image serves as
        // pixmap and as shadow source.
        QPainter painter(&source);
        DockButtonLook look = dockButtonLook({true, true, false, makeSRGBColor(0.96, 0.55, 0.13)});
        DockButton::paintSurface(painter, QRectF(source.rect()), look);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(source.rect()), Qt::AlignCenter, QStringLiteral("Lock"));
    }
    const QColor colour = QColor::fromRgbF(0.96F, 0.55F, 0.13F, 0.46F);

    // What the effect drew over a parent of the source's size: the shadow, then the source.
    QWidget parent;
    parent.resize(source.size());
    auto* shown = new QLabel(&parent);
    shown->setPixmap(QPixmap::fromImage(source));
    shown->setGeometry(parent.rect());
    auto* effect = new QGraphicsDropShadowEffect;
    // The effect shifts its shadow by default. A zero offset lines it up with the cached shadow,
    // which is drawn at 0, 0.
    effect->setOffset(0, 0);
    effect->setBlurRadius(16);
    effect->setColor(colour);
    shown->setGraphicsEffect(effect);
    QImage throughEffect = onStripGrey(source.size());
    parent.render(&throughEffect, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage fromCache = onStripGrey(source.size());
    QPainter painter(&fromCache);
    // The shadow goes down first: the source is partly translucent, so the shadow shows through it
    // and the order changes the result.
    painter.drawImage(0, 0, dropShadowImage(source, 16, colour));
    painter.drawImage(0, 0, source);
    painter.end();
    EXPECT_LE(largestDifference(fromCache, throughEffect), 2);
}

TEST(DockChromeTests, DragHandlesAreMarkedForTheWindow) {
    WindowDragHandle handle;
    // An unset property gives an invalid QVariant, whose toBool() is false, so a missing mark
    // fails here too.
    EXPECT_TRUE(handle.property("windowDragHandle").toBool());
}

}  // namespace
}  // namespace lumora::ui
