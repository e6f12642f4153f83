#pragma once

class QObject;
class QWidget;

namespace lumora::ui {

// Puts `filter` on `widget` and every widget above it, once each: what follows a widget's place
// in its window hears its ancestors move, resize, show and change parent. Call it again after a
// parent change.
void watchAncestors(QWidget* widget, QObject& filter);
// Takes `filter` off them again.
void unwatchAncestors(QWidget* widget, QObject& filter);

}  // namespace lumora::ui
