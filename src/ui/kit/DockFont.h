#pragma once

#include <QFont>

// The strip's fonts. Region captions, panel titles and separators grow with the strip's
// typography scale, which the caller passes in; popover titles and row texts use fixed sizes.
namespace lumora::ui {

// The system font at `size` logical pixels.
QFont systemFont(double size, QFont::Weight weight);

// The system font at `size` grown by the typography scale (capped as the strip caps it).
QFont dockResponsiveFont(double size, QFont::Weight weight, double typographyScale);

}  // namespace lumora::ui
