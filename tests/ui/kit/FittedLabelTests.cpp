#include <gtest/gtest.h>

#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"

namespace lumora::ui {
namespace {

TEST(FittedLabelTests, OneLineShrinksToItsMinimumThenElides) {
    FittedLabel label;
    label.setFont(systemFont(20, QFont::Bold));
    label.setMinimumScale(0.72);
    label.setText(QStringLiteral("CAMERA SETTINGS"));
    const int natural = label.sizeHint().width();

    label.resize(natural + 4, 30);
    EXPECT_EQ(label.fittedFont().pixelSize(), 20);
    EXPECT_FALSE(label.isElided());

    label.resize(natural * 85 / 100, 30);
    EXPECT_LT(label.fittedFont().pixelSize(), 20);
    EXPECT_GE(label.fittedFont().pixelSize(), 15);
    EXPECT_FALSE(label.isElided());

    label.resize(natural / 2, 30);
    EXPECT_EQ(label.fittedFont().pixelSize(), 14);
    EXPECT_TRUE(label.isElided());
}

TEST(FittedLabelTests, TwoLinesWrapBeforeTheyShrink) {
    FittedLabel label;
    label.setFont(systemFont(13, QFont::Bold));
    label.setMaximumLines(2);
    label.setMinimumScale(0.6);
    label.setText(QStringLiteral("Spring Lookbook Session"));
    const int natural = label.sizeHint().width();

    label.resize(natural * 3 / 4, 40);
    EXPECT_EQ(label.fittedFont().pixelSize(), 13);
    EXPECT_FALSE(label.isElided());

    label.setMaximumLines(1);
    EXPECT_LT(label.fittedFont().pixelSize(), 13);
}

}  // namespace
}  // namespace lumora::ui
