#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>

#include "ui/folders/CompareFolderColumn.h"

namespace lumora::ui {
namespace {

TEST(CompareFolderColumnTest, TheRootPathIsCutAgainInTheMiddleAtEveryWidth) {
    const QString root =
        QStringLiteral("/Volumes/Studio Archive/Clients/2024/Northwind Spring Campaign/Capture");
    QWidget frame;
    frame.resize(1600, 400);
    auto* column = new CompareFolderColumn(&frame);
    column->resize(320, 400);
    frame.show();
    column->setHeader({.title = QStringLiteral("Left folder"), .rootPath = root.toStdString()});
    const QLabel* path = nullptr;
    for (const auto* label : column->findChildren<QLabel*>()) {
        if (label->toolTip() == root) {
            path = label;
        }
    }
    ASSERT_NE(path, nullptr) << "the path line carries the whole path as its tooltip";

    for (const int width : {320, 1400, 260, 900, 420}) {
        column->resize(width, 400);
        const double available = path->contentsRect().width();
        const QString fitted =
            QFontMetricsF(path->font()).elidedText(root, Qt::ElideMiddle, available);
        EXPECT_EQ(path->text().toStdString(), fitted.toStdString())
            << "at a column width of " << width;
        if (width >= 900) {
            EXPECT_EQ(path->text().toStdString(), root.toStdString())
                << "the whole path fits at " << width;
        } else {
            EXPECT_NE(path->text().toStdString(), root.toStdString())
                << "the path is cut at " << width;
            EXPECT_TRUE(path->text().startsWith(QStringLiteral("/Volumes")));
            EXPECT_TRUE(path->text().endsWith(QStringLiteral("Capture")));
        }
    }
    EXPECT_EQ(column->pathText(), root);

    column->setHeader({.title = QStringLiteral("Left folder")});
    EXPECT_EQ(path->text(), QStringLiteral("No folder selected"));
}

}  // namespace
}  // namespace lumora::ui
