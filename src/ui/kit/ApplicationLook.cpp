/*
 * Gives the application one dark look: a palette filled role by role, the Fusion style that draws
 * with it, and two installers for keyboard focus. Surface colours are the same in each state,
 * while text and the selection change when disabled.
 */
#include "ui/kit/ApplicationLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "ui/SystemColors.h"
#include "ui/ThemePalette.h"
#include "ui/kit/FocusMark.h"
#include "ui/kit/MenuKeyboardFocus.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

QColor grey(double level) {
    return toQColor(makeSRGBColor(level, level, level));
}

}  // namespace

QPalette applicationPalette() {
    QPalette palette;
    // Qt keeps separate colours for the focused window, windows in the background and disabled
    // widgets; setting all three keeps a surface from changing shade when its window loses focus.
    const auto inEveryState = [&palette](QPalette::ColorRole role, const QColor& colour) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
        palette.setColor(QPalette::Disabled, role, colour);
    };
    inEveryState(QPalette::Window, toQColor(dockPopoverBackground));
    inEveryState(QPalette::Base, toQColor(dockControlFill));
    inEveryState(QPalette::AlternateBase, toQColor(dockRaisedFill));
    inEveryState(QPalette::Button, toQColor(dockControlFill));
    inEveryState(QPalette::ToolTipBase, toQColor(dockRaisedFill));
    // The frame shades the style derives its bevels, outlines and sunken boxes from: greys
    // around the surfaces, never pure black.
    inEveryState(QPalette::Light, grey(0.42));
    inEveryState(QPalette::Midlight, toQColor(dockHairline));
    inEveryState(QPalette::Mid, toQColor(dockRaisedFill));
    inEveryState(QPalette::Dark, toQColor(dockBannerShade));
    inEveryState(QPalette::Shadow, grey(0.07));
    inEveryState(QPalette::Highlight, toQColor(systemBlue));
    inEveryState(QPalette::HighlightedText, Qt::white);
    inEveryState(QPalette::Link, toQColor(systemBlue));
    inEveryState(QPalette::LinkVisited, toQColor(systemPurple));
    inEveryState(QPalette::BrightText, Qt::white);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        // Text keeps its strength in a background window and fades from 0.88 to 0.32 of white when
        // disabled.
        palette.setColor(QPalette::Active, role, white(0.88));
        palette.setColor(QPalette::Inactive, role, white(0.88));
        palette.setColor(QPalette::Disabled, role, white(0.32));
    }
    inEveryState(QPalette::PlaceholderText, white(0.35));
    // Has to come after the blue set for every state above, which would overwrite it; a selection
    // in a disabled view turns grey.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, grey(0.3));
    return palette;
}

void applyApplicationLook() {
    // The same style on every desktop, whatever theme the platform would pick, so the palette
    // reaches every part it draws.
    if (auto* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // The application takes ownership of the style. If the factory knows no such style it
        // returns null, the current one stays, and the palette is still applied.
        QApplication::setStyle(style);
    }
    QApplication::setPalette(applicationPalette());
    installFocusMark();
    installMenuKeyboardFocus();
}

}  // namespace lumora::ui
