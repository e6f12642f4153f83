/*
 * Gives a dialog the look and layout shared by the Scripter's alerts and returns the parts for the
 * caller to fill. The dialog must not have a layout yet.
 */
#include "ui/scripter/ScripterAlertLayout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

ScripterAlertLayout layOutScripterAlert(QDialog& dialog) {
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumWidth(300);
    fillWithPopoverBackground(dialog);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(8);
    auto* title = new QLabel(&dialog);
    title->setFont(systemFont(13, QFont::Bold));
    setTextColour(*title, white(0.92));
    auto* message = new QLabel(&dialog);
    message->setFont(systemFont(11, QFont::Normal));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextColour(*message, white(0.76));
    // The title is item 0, the message 1 and the button row 2, so a widget inserted at 2 lands
    // between message and buttons.
    column->addWidget(title);
    column->addWidget(message);
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes buttons added later to the right.
    buttons->addStretch(1);
    column->addLayout(buttons);
    return {column, title, message, buttons};
}

}  // namespace lumora::ui
