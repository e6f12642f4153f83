/*
 * Checks that symbols looked up by name really draw. Three tests go through the names used by one
 * part of the interface each, render them at size 16 in white and count the pixels that are not
 * fully transparent. The other two cover an unknown name and the growth of the drawing with the
 * asked size. The lists overlap, so a name dropped from one may still be checked by another.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ui/kit/RenderedImage.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {
namespace {

TEST(SymbolIconsTests, EverySymbolTheStripViewsNameIsDrawn) {
    for (const char* name : {"arrow.clockwise",
                             "arrow.counterclockwise",
                             "camera",
                             "camera.fill",
                             "checkmark",
                             "checkmark.square.fill",
                             "chevron.down",
                             "chevron.left",
                             "circle",
                             "circle.fill",
                             "externaldrive",
                             "folder",
                             "line.3.horizontal",
                             "lock.fill",
                             "lock.open.fill",
                             "minus",
                             "note.text",
                             "plus",
                             "square",
                             "square.and.arrow.down",
                             "tablecells",
                             "xmark",
                             "xmark.circle"}) {
        // Adds the name to a failure message, since the loop runs the same expectations for all of
        // them.
        SCOPED_TRACE(name);
        // At least nine pixels must be touched. A plain one-pixel line nine pixels long passes,
        // while an empty picture or a stray dot does not. Faint edge pixels count too, as any
        // alpha above zero does.
        EXPECT_GT(paintedPixels(symbolPixmap(name, 16, Qt::white)), 8);
        // The icon is asked for separately, because a drawn pixmap alone does not show that the
        // icon lookup knows the name.
        EXPECT_FALSE(symbolIcon(name).isNull());
    }
}

TEST(SymbolIconsTests, EverySymbolTheSidebarRegionsNameIsDrawn) {
    for (const char* name : {"airdrop",
                             "arrow.clockwise",
                             "camera.aperture",
                             "camera.viewfinder",
                             "checklist.checked",
                             "chevron.down",
                             "chevron.up",
                             "folder",
                             "folder.badge.plus",
                             "folder.fill",
                             "list.clipboard",
                             "note.text",
                             "paintpalette",
                             "person.text.rectangle",
                             "photo.stack",
                             "plus.rectangle.on.folder",
                             "plusminus",
                             "rectangle.stack",
                             "ruler",
                             "scope",
                             "shippingbox",
                             "slider.horizontal.3",
                             "square.on.square",
                             "tablecells",
                             "terminal",
                             "trash",
                             "xmark"}) {
        SCOPED_TRACE(name);
        // The same threshold as for the strip, but only the pixmap is checked here.
        EXPECT_GT(paintedPixels(symbolPixmap(name, 16, Qt::white)), 8);
    }
}

TEST(SymbolIconsTests, EverySymbolThePreferencesNameIsDrawn) {
    for (const char* name : {"applewatch",
                             "arrow.clockwise",
                             "camera",
                             "camera.badge.clock",
                             "camera.badge.ellipsis",
                             "dock.rectangle",
                             "folder.badge.minus",
                             "hand.tap",
                             "ipad",
                             "ipad.and.iphone",
                             "iphone",
                             "macwindow",
                             "menubar.rectangle",
                             "paintpalette",
                             "rectangle.3.group",
                             "rectangle.on.rectangle",
                             "rectangle.stack",
                             "rectangle.stack.badge.person.crop",
                             "slider.horizontal.3",
                             "tag",
                             "trash",
                             "tray.full"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(paintedPixels(symbolPixmap(name, 16, Qt::white)), 8);
    }
}

TEST(SymbolIconsTests, UnknownSymbolDrawsNothingAtTheAskedSize) {
    // Size 11 at a scale of 2 gives 11 * 2 = 22 device pixels, and width() reports device pixels.
    // An unknown name thus still yields a pixmap of the full size, only an empty one.
    const QPixmap pixmap = symbolPixmap("no.such.symbol", 11, Qt::white, 2);
    EXPECT_EQ(pixmap.width(), 22);
    EXPECT_EQ(paintedPixels(pixmap), 0);
    // The icon differs from the pixmap here: for an unknown name it is null rather than blank.
    EXPECT_TRUE(symbolIcon("no.such.symbol").isNull());
}

TEST(SymbolIconsTests, SymbolsScaleWithTheAskedSize) {
    // Goes through the kit's own list of names, so a symbol added there is covered without a
    // change here.
    for (const auto& name : symbolNames()) {
        SCOPED_TRACE(name);
        // The comparison is strict. A glyph drawn at a fixed size would tie and fail, and so would
        // one that draws nothing, as 0 is not greater than 0.
        EXPECT_GT(paintedPixels(symbolPixmap(name, 32, Qt::white)),
                  paintedPixels(symbolPixmap(name, 10, Qt::white)));
    }
}

}  // namespace
}  // namespace lumora::ui
