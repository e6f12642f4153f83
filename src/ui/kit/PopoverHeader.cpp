/*
 * Styles a label as a popover's title row once, at construction; only the text changes later.
 */
#include "ui/kit/PopoverHeader.h"

#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

PopoverHeader::PopoverHeader(const QString& title, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("PopoverHeader"));
    QFont font = systemFont(9, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    setFont(font);
    setTextColour(*this, white(0.36));
    setContentsMargins(8, 4, 8, 0);
    setTitle(title);
}

void PopoverHeader::setTitle(const QString& title) {
    // Capitals are made here, so text() returns them instead of the title as given.
    setText(title.toUpper());
}

}  // namespace lumora::ui
