/*
 * Gives the popover widgets their shared look by two routes. Backgrounds and plain text colours go
 * through the widget's palette, while fields, scroll bars and buttons get style sheet text, with
 * computed colours written out by one helper.
 */
#include "ui/kit/PopoverStyle.h"

#include <QAbstractButton>
#include <QWidget>

#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// Alpha is written on the 0 to 255 scale, so white at 0.5 becomes rgba(255,255,255,128).
QString rgba(const QColor& colour) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

}  // namespace

void fillWithPopoverBackground(QWidget& widget) {
    // Without this a plain child widget does not paint its palette's Window colour.
    widget.setAutoFillBackground(true);
    QPalette background = widget.palette();
    background.setColor(QPalette::Window, toQColor(dockPopoverBackground));
    widget.setPalette(background);
}

void setTextColour(QWidget& widget, const QColor& colour) {
    // Starts from the widget's own palette so the other roles keep their colours; labels, fields
    // and buttons each read a different one of these three.
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::ButtonText, colour);
    widget.setPalette(colours);
}

QString fieldStyleSheet(double cornerRadius, double horizontalPadding, double textOpacity) {
    return QStringLiteral(
               "background: rgba(255,255,255,15); border: 1px solid rgba(255,255,255,26);"
               " border-radius: %1px; padding: 0 %2px; color: %3;")
        .arg(cornerRadius)
        .arg(horizontalPadding)
        .arg(rgba(QColor::fromRgbF(1, 1, 1, static_cast<float>(textOpacity))));
}

// The 6px width less 1px margins leaves a 4px handle, which the 2px radius rounds fully.
QString thinScrollBarStyleSheet() {
    return QStringLiteral(
        "QScrollBar:vertical { width: 6px; background: transparent; margin: 4px 1px; }"
        " QScrollBar::handle:vertical { background: rgba(255,255,255,64); border-radius: 2px;"
        " min-height: 20px; }"
        " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }");
}

void setButtonStyle(QAbstractButton& button, const QColor& colour) {
    QColor dimmed = colour;
    // Scales the colour's own alpha, so text at 0.8 dims to 0.28 when disabled.
    dimmed.setAlphaF(colour.alphaF() * 0.35f);
    // Room on each side for the focus mark, which runs along the button's edge, clear of the
    // text.
    button.setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                       "padding: 2px 5px; } QPushButton:disabled { color: %2; }")
            .arg(rgba(colour), rgba(dimmed)));
}

}  // namespace lumora::ui
