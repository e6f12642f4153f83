/*
 * Checks that a button holding a picture of what lies behind it spares the layers below from
 * repainting when something above it changes. The scene stacks a filled row, a blue neighbour, a
 * holder, the button and a see-through outline. One test counts paint events with the backdrop on
 * and off, one reads the picture's pixels, and one checks the painting order that decides what
 * belongs in it. Paints are queued, so each change is followed by deliverPaints() before anything
 * is counted or read.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include "ui/kit/DockButton.h"
#include "ui/kit/PaintCounter.h"
#include "ui/kit/WidgetBackdrop.h"

namespace lumora::ui {
namespace {

// A widget that fills itself with one colour.
class Fill final : public QWidget {
public:
    Fill(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }

private:
    QColor colour_;
};

// A see-through child drawing a thin frame over its parent, as a pulse does.
class Outline final : public QWidget {
public:
    explicit Outline(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::red);
        // A one-pixel pen draws one pixel past the rectangle's width and height. Less one each
        // way, the frame in an 80 by 50 widget ends at column 79 and row 49 instead of being cut
        // off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

struct Scene {
    // Owns the widgets below through their parents. Siblings are stacked in order of creation, so
    // the order of these members puts the holder over the neighbour and the outline over the
    // button.
    QWidget window;
    Fill* row = new Fill(Qt::darkGray, &window);
    Fill* neighbour = new Fill(Qt::blue, row);
    QWidget* holder = new QWidget(row);
    DockButton* button = new DockButton(QStringLiteral("Lock"), holder);
    Outline* outline = new Outline(holder);

    Scene() {
        window.resize(200, 100);
        row->setGeometry(0, 0, 200, 100);
        neighbour->setGeometry(10, 10, 30, 30);
        holder->setGeometry(40, 20, 80, 50);
        button->setGeometry(holder->rect());
        outline->setGeometry(holder->rect());
        window.show();
        // The first paints are delivered here, so a counter made after the scene does not see
        // them.
        deliverPaints();
    }
};

TEST(WidgetBackdropTest, APulseOverAButtonWithItsBackdropRepaintsNothingUnderTheButton) {
    Scene scene;
    PaintCounter paints;
    scene.outline->update();
    deliverPaints();
    ASSERT_GT(paints.count(scene.row), 0) << "a see-through pulse repaints the layers under it";

    scene.button->setPaintsBackdrop(true);
    deliverPaints();
    ASSERT_NE(scene.button->backdrop(), nullptr);
    ASSERT_TRUE(scene.button->backdrop()->hasPicture());
    // Switching the backdrop on causes paints of its own, which must not count against the pulse.
    paints.reset();
    scene.outline->update();
    deliverPaints();
    EXPECT_EQ(paints.count(scene.row), 0) << paints.painted().join(", ").toStdString();
    EXPECT_EQ(paints.count(&scene.window), 0);
    EXPECT_GT(paints.count(scene.button), 0);
    EXPECT_GT(paints.count(scene.outline), 0);

    // Off again, the button is see-through as before.
    scene.button->setPaintsBackdrop(false);
    deliverPaints();
    paints.reset();
    scene.outline->update();
    deliverPaints();
    EXPECT_GT(paints.count(scene.row), 0);
}

TEST(WidgetBackdropTest, ThePictureHoldsWhatLiesBehindAndNothingOfTheButtonOrWhatIsOverIt) {
    Scene scene;
    scene.button->setPaintsBackdrop(true);
    deliverPaints();
    ASSERT_TRUE(scene.button->backdrop()->hasPicture());
    QImage picture(scene.button->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    scene.button->backdrop()->paint(painter);
    // The painter has to end before the pixels are read and before another one opens on the same
    // image.
    painter.end();
    // The ground everywhere: the button's own surface and the red outline over it are left out.
    for (const QPoint point : {QPoint(0, 0), QPoint(1, 1), QPoint(40, 25), QPoint(79, 49)}) {
        EXPECT_EQ(picture.pixelColor(point), QColor(Qt::darkGray)) << point.x() << "," << point.y();
    }

    // Moved over the blue neighbour, it is taken again and holds the neighbour there.
    scene.holder->move(20, 20);
    deliverPaints();
    picture.fill(Qt::transparent);
    QPainter again(&picture);
    scene.button->backdrop()->paint(again);
    again.end();
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(40, 40), QColor(Qt::darkGray));
}

TEST(WidgetBackdropTest, PaintsOverFollowsThePaintingOrderOfTheWindow) {
    Scene scene;
    // Never shown, yet expected to count as over the button: the order follows the widget tree,
    // not visibility.
    auto* inside = new QWidget(scene.button);
    struct Case {
        const QWidget* widget;
        bool over;
        const char* what;
    };
    const Case cases[] = {
        {scene.button, true, "the button itself"},
        {inside, true, "a child of the button"},
        {scene.outline, true, "a later sibling"},
        {scene.holder, false, "its parent"},
        {scene.neighbour, false, "an earlier sibling of an ancestor"},
        {&scene.window, false, "its window"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(WidgetBackdrop::paintsOver(*item.widget, *scene.button), item.over) << item.what;
    }
}

}  // namespace
}  // namespace lumora::ui
