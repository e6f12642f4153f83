#pragma once

#include <QRect>

#include "platform/Screens.h"

namespace lumora::ui {

// A widget's rectangle in the plain geometry the placement rules work in.
inline platform::Rect platformRect(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

}  // namespace lumora::ui
