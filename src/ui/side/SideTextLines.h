#pragma once

#include <QFont>
#include <QString>

namespace lumora::ui {

// Lines `text` takes wrapped at `width`, from 1 up to `maximumLines` (0 for no text): the
// sidebar's titles keep their ideal height instead of always reserving their last line.
int sideWrappedLineCount(const QString& text, const QFont& font, double width, int maximumLines);

// The height of that many lines of the font.
int sideLinesHeight(const QFont& font, int lines);

}  // namespace lumora::ui
