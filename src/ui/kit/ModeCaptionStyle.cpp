/*
 * Gives a label its caption look, setting font, colour and side margins in one call.
 */
#include "ui/kit/ModeCaptionStyle.h"

#include <QLabel>
#include <QPalette>

#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

void modeCaptionStyle(QLabel& caption) {
    auto font = systemFont(8.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    // Affects drawing only; the label's text() keeps its own case.
    font.setCapitalization(QFont::AllUppercase);
    caption.setFont(font);
    setTextColour(caption, white(0.34));
    caption.setContentsMargins(8, 0, 8, 0);
}

}  // namespace lumora::ui
