/*
 * Narrows a fitted label step by step and checks when it shrinks its font, swaps in a short form,
 * wraps or elides. The widths come from the label's size hint or from font metrics, so the cases
 * do not rest on one font's exact measurements. The last test flushes the first paints, then calls
 * the setters with equal values and with new ones to see which calls repaint.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <functional>

#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PaintCounter.h"

namespace lumora::ui {
namespace {

TEST(FittedLabelTests, OneLineShrinksToItsMinimumThenElides) {
    FittedLabel label;
    label.setFont(systemFont(20, QFont::Bold));
    label.setMinimumScale(0.72);
    label.setText(QStringLiteral("CAMERA SETTINGS"));
    const int natural = label.sizeHint().width();

    // Four spare pixels keep rounding of the text width from forcing a smaller font.
    label.resize(natural + 4, 30);
    EXPECT_EQ(label.fittedFont().pixelSize(), 20);
    EXPECT_FALSE(label.isElided());

    // At 85 percent of the width the font needs about 20 x 0.85 = 17 pixels, which lies above the
    // minimum, so shrinking is enough and nothing is cut.
    label.resize(natural * 85 / 100, 30);
    EXPECT_LT(label.fittedFont().pixelSize(), 20);
    EXPECT_GE(label.fittedFont().pixelSize(), 15);
    EXPECT_FALSE(label.isElided());

    // Half the width would need a font of about 10, below the floor of 20 x 0.72 = 14.4. The size
    // stops at 14 and the text is elided.
    label.resize(natural / 2, 30);
    EXPECT_EQ(label.fittedFont().pixelSize(), 14);
    EXPECT_TRUE(label.isElided());
}

TEST(FittedLabelTests, ANarrowLabelShowsTheFirstShortFormThatFitsBeforeItCuts) {
    FittedLabel label;
    const QFont font = systemFont(12, QFont::Bold);
    label.setFont(font);
    label.setMinimumScale(0.75);
    label.setText(QStringLiteral("APERTURE"));
    label.setShortForms({QStringLiteral("F-STOP"), QStringLiteral("F")});
    // Rounding up gives a whole pixel width that is never narrower than the text.
    const auto widthOf = [&](const char* text) {
        return static_cast<int>(
            std::ceil(QFontMetricsF(font).horizontalAdvance(QString::fromLatin1(text))));
    };
    const int whole = widthOf("APERTURE");
    // 80 percent of the whole width is still above the 0.75 minimum, so the full word stays, only
    // smaller. The next two widths each fit one short form, and 2 pixels are too few even for the
    // last one, which is then cut.
    const struct {
        int width;
        const char* shown;
        bool elided;
    } cases[] = {{whole + 2, "APERTURE", false},
                 {whole * 8 / 10, "APERTURE", false},
                 {widthOf("F-STOP") + 1, "F-STOP", false},
                 {widthOf("F") + 1, "F", false},
                 {2, "F", true}};
    for (const auto& row : cases) {
        label.resize(row.width, 30);
        EXPECT_EQ(label.shownText().toStdString(), row.shown) << row.width;
        EXPECT_EQ(label.isElided(), row.elided) << row.width;
        // The short form changes only what is shown; text() keeps the full title.
        EXPECT_EQ(label.text(), QStringLiteral("APERTURE"));
    }
}

TEST(FittedLabelTests, TwoLinesWrapBeforeTheyShrink) {
    FittedLabel label;
    label.setFont(systemFont(13, QFont::Bold));
    label.setMaximumLines(2);
    label.setMinimumScale(0.6);
    label.setText(QStringLiteral("Spring Lookbook Session"));
    const int natural = label.sizeHint().width();

    // On one line this width would need a font of about 13 x 0.75 = 9.75. With two lines allowed
    // the words wrap and keep the full 13.
    label.resize(natural * 3 / 4, 40);
    EXPECT_EQ(label.fittedFont().pixelSize(), 13);
    EXPECT_FALSE(label.isElided());

    // The width is unchanged, so the smaller font comes from losing the second line alone.
    label.setMaximumLines(1);
    EXPECT_LT(label.fittedFont().pixelSize(), 13);
}

TEST(FittedLabelTests, ALineFeedStartsTheNextLine) {
    FittedLabel label;
    const QFont font = systemFont(12, QFont::Bold);
    label.setFont(font);
    label.setMaximumLines(2);
    label.setText(QStringLiteral("Focus\nBracket"));
    // The size hint follows the widest line, not the sum of the lines: "Bracket" is wider than
    // "Focus".
    EXPECT_EQ(label.sizeHint().width(),
              static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance("Bracket"))));
    // Room for both words on one line: the title still shows on its two lines.
    label.resize(200, label.sizeHint().height());
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(label.fittedFont().pixelSize(), 12);
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    label.render(&image);
    // The bottom row is not included, so the two calls below share no row and each answers for its
    // own half.
    const auto inkBetween = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 128) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inkBetween(0, image.height() / 2)) << "the first line";
    EXPECT_TRUE(inkBetween(image.height() / 2, image.height())) << "the second line";

    label.setMaximumLines(1);
    EXPECT_TRUE(label.isElided()) << "two lines do not fit in one";
}

TEST(FittedLabelTests, SettingWhatItAlreadyShowsRepaintsNothing) {
    QWidget window;
    auto* label = new FittedLabel(&window);
    const QFont font = systemFont(13, QFont::Bold);
    label->setFont(font);
    label->setText(QStringLiteral("ISO"));
    label->setColour(Qt::white);
    label->setMaximumLines(2);
    label->setMinimumScale(0.7);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, 0, 80, 30);
    window.resize(100, 40);
    window.show();
    deliverPaints();

    PaintCounter paints;
    // The font is built anew here, so the setter has to compare by value to see that nothing
    // changed.
    label->setFont(systemFont(13, QFont::Bold));
    label->setText(QStringLiteral("ISO"));
    label->setColour(Qt::white);
    label->setMaximumLines(2);
    label->setMinimumScale(0.7);
    label->setAlignment(Qt::AlignCenter);
    deliverPaints();
    EXPECT_EQ(paints.count(label), 0) << paints.painted().join(", ").toStdString();

    // Each setter still repaints for a value that differs.
    const std::function<void()> changes[] = {
        [&] { label->setFont(systemFont(14, QFont::Bold)); },
        [&] { label->setText(QStringLiteral("ISO 100")); },
        [&] { label->setColour(Qt::red); },
        [&] { label->setMaximumLines(1); },
        [&] { label->setMinimumScale(0.5); },
        [&] { label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); },
    };
    // The changes build on one another in this order, and each value differs from the one then
    // set. Resetting the counter before each call ties its count to that setter alone.
    for (std::size_t index = 0; index < std::size(changes); ++index) {
        paints.reset();
        changes[index]();
        deliverPaints();
        EXPECT_GT(paints.count(label), 0) << index;
    }
}

}  // namespace
}  // namespace lumora::ui
