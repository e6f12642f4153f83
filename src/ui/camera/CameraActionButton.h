#pragma once

#include <functional>

#include "ui/camera/CameraCommandButton.h"

namespace lumora::platform {
class RunLoop;
}

namespace lumora::ui {

// A command of the camera settings region (Save): a press runs the action and, with
// `flashOnPress`, lights the button for half a second. Never disabled: the view model says in
// the status line when there is nothing to do. In the strip it is a dock button whose title
// grows with the strip's typography; in the sidebar a narrower face with fixed sizes.
class CameraActionButton final : public CameraCommandButton {
    Q_OBJECT

public:
    enum class Arrangement { strip, sidebar };

    static constexpr double flashDuration = 0.5;

    struct Options {
        Arrangement arrangement = Arrangement::strip;
        std::string systemName;
        QString title;
        bool flashOnPress = true;
        // Narrower insets and a lower width floor (strip only).
        bool compactHorizontal = true;
    };

    CameraActionButton(const Options& options, platform::RunLoop& runLoop,
                       std::function<void()> action, QWidget* parent = nullptr);

    bool isFlashing() const { return isFlashing_; }
    void setAccent(const QColor& accent);

private:
    void press();
    void setFlashing(bool flashing);

    platform::RunLoop& runLoop_;
    std::function<void()> action_;
    bool flashOnPress_;
    bool isFlashing_ = false;
    QColor accent_ = Qt::white;
};

}  // namespace lumora::ui
