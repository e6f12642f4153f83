#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

class QFrame;
class QPainter;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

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
// A caption in capitals with letter spacing.
QLabel* hubCaptionLabel(const QString& text, double size, QFont::Weight weight, double opacity,
                        double tracking);

// A capsule filling `rect` in white at `fillOpacity` with a hairline at `borderOpacity` (the
// contact pickers).
void paintHubCapsule(QPainter& painter, const QRectF& rect, double fillOpacity,
                     double borderOpacity);

// A hub popover's frame: `width` wide on the popover grey, its column 7 in from every side.
QVBoxLayout* hubPopoverColumn(QWidget& popover, int width, int spacing);
// A header row: the popover's title and a flexible gap, spacing 8.
QHBoxLayout* hubPopoverHeaderRow(const QString& title);
// The popovers' divider: a line of white 0.08.
QFrame* hubDivider();
// A vertical scroll area over `content` with a thin indicator and no background of its own.
QScrollArea* hubScrollArea(QWidget* content);

// Sizes the content to its layout again and, when it sits in a shown popover, places the
// popover again around it.
void refitHubPopoverContent(QWidget& content);

}  // namespace lumora::ui
