#pragma once

#include <QFont>

// The strip's fonts. Region captions, panel titles and separators grow with the strip's
// typography scale, which the caller passes in; popover titles and row texts use fixed sizes.
namespace lumora::ui {

// The system font at `size` logical pixels.
QFont systemFont(double size, QFont::Weight weight);

// The system font at `size` grown by the typography scale (capped as the strip caps it).
QFont dockResponsiveFont(double size, QFont::Weight weight, double typographyScale);

// `font` as a region drawn at the strip's scale shows it: its pixel size and its tracking scaled.
QFont stripScaledFont(QFont font, double stripScale);
// A length of `points` in a region drawn at the strip's scale, in whole pixels.
int stripScaledLength(double points, double stripScale);

}  // namespace lumora::ui
