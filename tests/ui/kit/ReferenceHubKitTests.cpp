/*
 * Checks three small pieces of the kit: that named symbols paint something, that the AirDrop glyph
 * stays within a centred square, and that the delete-key handler fires only when it should. The
 * drawing tests count or probe non-transparent pixels. The key tests send synthetic presses
 * through the application and compare a running count of deletions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextEdit>

#include "RenderedImage.h"
#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/LibraryDeleteKeyHandler.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {
namespace {

TEST(ReferenceHubKitTest, HubSymbolsAreDrawn) {
    for (const char* name :
         {"photo.stack", "person.text.rectangle", "list.clipboard", "camera.viewfinder",
          "checkmark.circle.fill", "line.3.horizontal.decrease.circle", "chevron.up.chevron.down",
          "pencil", "person.crop.circle.badge.pencil"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(paintedPixels(symbolPixmap(name, 16, Qt::white)), 8);
    }
}

TEST(ReferenceHubKitTest, AirDropGlyphKeepsToTheCentredSquareOfAWideFrame) {
    QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        paintAirDropGlyph(painter, QRectF(0, 0, 60, 20), Qt::white);
    }
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The centred square of a 60 by 20 frame spans columns 20 to 39, as (60 - 20) / 2 =
            // 20. Columns 19 and 40 are allowed as well, one pixel of tolerance on either side.
            const bool painted = qAlpha(image.pixel(x, y)) > 0;
            (x >= 19 && x <= 40 ? inside : outside) += painted ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
    // The rings are open at the bottom: the column under the centre stays clear below the dot.
    EXPECT_EQ(qAlpha(image.pixel(30, 18)), 0);
    EXPECT_GT(qAlpha(image.pixel(30, 1)), 0);
}

struct DeleteKeyWindow {
    DeleteKeyWindow() : handler(host, [this] { ++deletions; }) {
        host.resize(100, 100);
        host.show();
        handler.setEnabled(true);
    }

    bool press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // The event starts out ignored, so the result is true only if something accepted the key.
        event.ignore();
        QApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }

    // Declared before the handler, so it is built before the handler receives it and destroyed
    // after it.
    QWidget host;
    LibraryDeleteKeyHandler handler;
    int deletions = 0;
};

TEST(ReferenceHubKitTest, DeleteKeyHandlerActsOnlyInItsWindowForPlainDeleteKeys) {
    DeleteKeyWindow window;
    window.press(window.host, Qt::Key_Backspace);
    window.press(window.host, Qt::Key_Delete);
    EXPECT_EQ(window.deletions, 2);
    // The count stays at 2 through all the refused keys below, so one wrongly handled press fails
    // the next check.
    for (const auto modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        window.press(window.host, Qt::Key_Backspace, modifier);
    }
    window.press(window.host, Qt::Key_A);
    EXPECT_EQ(window.deletions, 2);

    QWidget elsewhere;
    elsewhere.show();
    window.press(elsewhere, Qt::Key_Backspace);
    EXPECT_EQ(window.deletions, 2) << "another window's key";

    window.handler.setEnabled(false);
    window.press(window.host, Qt::Key_Backspace);
    EXPECT_EQ(window.deletions, 2);
}

TEST(ReferenceHubKitTest, DeleteKeyHandlerLeavesTextEditingAlone) {
    DeleteKeyWindow window;
    auto* text = new QTextEdit(&window.host);
    text->setPlainText(QStringLiteral("ab"));
    // At the start of the text Backspace would remove nothing; from the end it turns "ab" into
    // "a", which proves the editor got the key.
    text->moveCursor(QTextCursor::End);
    text->show();
    text->setFocus();
    window.press(*text, Qt::Key_Backspace);
    EXPECT_EQ(window.deletions, 0);
    EXPECT_EQ(text->toPlainText(), "a");
}

}  // namespace
}  // namespace lumora::ui
