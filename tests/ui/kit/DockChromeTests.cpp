#include <gtest/gtest.h>

#include <QImage>
#include <QVariantAnimation>

#include "RenderedImage.h"
#include "ui/kit/ConnectionDot.h"
#include "ui/kit/ControlSurface.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockRegion.h"
#include "ui/kit/FittedLabel.h"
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

    region.resize(50, 80);
    EXPECT_TRUE(region.caption().isElided());
    EXPECT_EQ(region.caption().fittedFont().pixelSize(), 6);  // 8 x 0.72, rounded
    // The caption sits 5 above the content, 8 in from the leading side.
    EXPECT_EQ(content->x(), 8);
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
        dot.setStatus(row.status);
        const QImage image = renderedImage(dot);
        SCOPED_TRACE(static_cast<int>(row.status));
        EXPECT_EQ(image.pixelColor(centre).rgba(), row.centreColour.rgba());
        // Only the active dot glows beyond its 7 x 7.
        const bool glows = image.pixelColor(centre.x() + 5, centre.y()).alpha() > 0;
        EXPECT_EQ(glows, row.status == CameraSlotStatus::active);
    }
    // No camera: an empty ring, painted on its edge only.
    dot.setStatus(CameraSlotStatus::none);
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
    EXPECT_EQ(button.sizeHint().height(), 28 + 2 * DockButton::glowMargin);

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
    auto* animation = button.findChild<QVariantAnimation*>();
    ASSERT_NE(animation, nullptr);
    animation->setCurrentTime(animation->duration());
    const DockButtonLook settled = button.currentLook();
    EXPECT_DOUBLE_EQ(settled.borderWidth, 1.4);
    EXPECT_NEAR(settled.fill.opacity, 0.10, 1e-6);
    EXPECT_NEAR(settled.innerGlow.opacity, 0.78, 1e-6);
}

TEST(DockChromeTests, DragHandlesAreMarkedForTheWindow) {
    WindowDragHandle handle;
    EXPECT_TRUE(handle.property("windowDragHandle").toBool());
}

}  // namespace
}  // namespace lumora::ui
