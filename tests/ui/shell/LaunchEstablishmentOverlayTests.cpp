/*
 * Checks that the overlay's icon and progress bar keep their geometry while step texts of
 * different lengths replace one another, at a usual, a wide and a narrow width.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ui/shell/LaunchEstablishmentOverlay.h"
#include "ui/shell/LaunchProgressBar.h"

namespace lumora::ui {
namespace {

TEST(LaunchEstablishmentOverlayTest, RowKeepsIconAndBarStillWhileTheStepChanges) {
    for (const int width : {1200, 1920, 640}) {
        SCOPED_TRACE(width);
        LaunchEstablishmentOverlay overlay;
        overlay.resize(width, 82);
        const auto* icon = overlay.findChild<QLabel*>(QStringLiteral("LaunchEstablishmentIcon"));
        ASSERT_NE(icon, nullptr);
        // The places are taken with a short message already set, so the steps are compared with a
        // row that has text, not an empty one.
        overlay.setMessage(QStringLiteral("Ready"));
        const QRect iconPlace = icon->geometry();
        const QRect barPlace = overlay.progressBar()->geometry();
        for (const auto* step :
             {"Starting device services", "Connecting to Capture One", "Reading session folders",
              "Finishing setup", "A step far longer than any the launch sequence shows today"}) {
            overlay.setMessage(QString::fromUtf8(step));
            EXPECT_EQ(icon->geometry(), iconPlace) << step;
            EXPECT_EQ(overlay.progressBar()->geometry(), barPlace) << step;
        }
        // The loop's last step is the long one, so even 1920 wide must cut it, ending in the
        // ellipsis U+2026.
        EXPECT_TRUE(overlay.messageText().endsWith(QChar(0x2026))) << "the longest is cut short";
    }
}

}  // namespace
}  // namespace lumora::ui
