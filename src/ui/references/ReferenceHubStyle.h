#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace lumora {
class DockViewModel;
}

// Small helpers the hub's views share.
namespace lumora::ui {

// The accent of the strip's theme.
QColor hubThemeAccent(const DockViewModel& viewModel);

// A one-line text in the system font that lets clicks through.
QLabel* hubTextLabel(const QString& text, double size, QFont::Weight weight, const QColor& colour,
                     QWidget* parent = nullptr);
void setHubLabelColour(QLabel& label, const QColor& colour);

// Sizes the content to its layout again and, when it sits in a shown popover, places the
// popover again around it.
void refitHubPopoverContent(QWidget& content);

}  // namespace lumora::ui
