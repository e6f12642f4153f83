#pragma once

#include <QAbstractButton>
#include <functional>

namespace lumora::ui {

// Runs `action` on each click of `button`; an empty action does nothing.
inline void runOnClick(QAbstractButton& button, std::function<void()> action) {
    QObject::connect(&button, &QAbstractButton::clicked, &button, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}

}  // namespace lumora::ui
