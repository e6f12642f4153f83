/*
 * Checks the rows and the icon of popovers and pickers by geometry, by click counts and by sampled
 * pixels. Clicks are sent as press and release pairs at chosen points, often far from the title,
 * to show that the whole row responds. The expected pixel positions follow from the rows' paddings
 * and column widths, so a change to that layout moves the sample points too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include "RenderedImage.h"
#include "ui/kit/CompactSymbolIcon.h"
#include "ui/kit/PopoverRow.h"
#include "ui/kit/SettingsPickerOptionRow.h"

namespace lumora::ui {
namespace {

// The point is in the widget's own coordinates. A button counts a click only when a release
// follows a press inside it, so both are sent; the release lists no button as held, since Qt
// reports the state after the event. Delivery is synchronous, so callers can check their counters
// straight away.
void clickAt(QWidget& widget, QPoint point) {
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, widget.mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

TEST(KitRowTests, PopoverRowIsThirtyHighAndClickableAcrossItsContent) {
    PopoverRow row;
    auto* title = new QLabel(QStringLiteral("Canon EOS R5"));
    row.contentLayout().addWidget(title);
    row.contentLayout().addStretch(1);
    // Asks for 40 on purpose: the row keeps its height of 30 and takes only the width.
    row.resize(260, 40);
    row.show();
    EXPECT_EQ(row.height(), 30);
    EXPECT_EQ(title->x(), 9);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), PopoverRow::defaultTextColour());

    int clicks = 0;
    QObject::connect(&row, &QAbstractButton::clicked, [&] { ++clicks; });
    clickAt(row, QPoint(250, 15));  // empty space at the far end
    clickAt(row, QPoint(2, 2));     // the padding
    EXPECT_EQ(clicks, 2);
}

TEST(KitRowTests, PickerOptionRowMarksTheSelectionAndRunsItsActionAcrossTheRow) {
    int chosen = 0;
    SettingsPickerOptionRow row(QStringLiteral("Orange"), false,
                                QColor::fromRgbF(0.96F, 0.55F, 0.13F), [&] { ++chosen; });
    row.resize(200, 30);
    EXPECT_EQ(row.height(), 30);
    // Renders afresh at each call, so it follows setSelected. The point is 10 from the right edge,
    // clear of the short title, and an alpha of 0 means that nothing was painted there.
    const auto background = [&] { return renderedImage(row).pixelColor(190, 15).alpha(); };
    EXPECT_EQ(background(), 0);
    row.setSelected(true);
    EXPECT_GT(background(), 0);

    clickAt(row, QPoint(100, 15));
    clickAt(row, QPoint(195, 3));  // the empty space beside the title
    EXPECT_EQ(chosen, 2);
}

TEST(KitRowTests, PickerOptionRowPutsTheSwatchBetweenMarkAndTitle) {
    SettingsPickerOptionRow plain(QStringLiteral("By Set"), false, std::nullopt, {});
    SettingsPickerOptionRow coloured(QStringLiteral("Blue"), false, QColor(74, 158, 255), {});
    // Padding 9, the 14-wide mark column, 8 apart; a swatch of 10 and 8 more.
    EXPECT_EQ(plain.titleX(), 31);
    // 9 + 14 + 8 gives 31 for the plain row, and 10 + 8 more gives 49.
    EXPECT_EQ(coloured.titleX(), 49);
    coloured.resize(160, 30);
    // The swatch runs from x 31 to 41, so 36 is its middle.
    EXPECT_EQ(renderedImage(coloured).pixelColor(36, 15).blue(), 255) << "the swatch";
    plain.resize(160, 30);
    const QColor noSwatch = renderedImage(plain).pixelColor(36, 15);
    // Equal red and blue hold for white, for grey edges of letters and for an empty pixel, but not
    // for a coloured swatch.
    EXPECT_EQ(noSwatch.red(), noSwatch.blue()) << "the white title, or nothing";
}

TEST(KitRowTests, CompactSymbolIconIsTwentyFourWideAtTheCallersHeight) {
    std::unique_ptr<QLabel> icon(compactSymbolIcon("tablecells", 22, Qt::white));
    EXPECT_EQ(icon->size(), QSize(24, 22));
    EXPECT_FALSE(icon->pixmap().isNull());
}

}  // namespace
}  // namespace lumora::ui
