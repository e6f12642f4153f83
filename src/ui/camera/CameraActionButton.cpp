/*
 * Turns the options into the base class's look and connects the click to an action and a timed
 * highlight. A click runs the action, lights the button and schedules the switch-off on the run
 * loop. The flashing flag and the accent are kept here because the base takes both together
 * whenever it is lit or unlit.
 */
#include "ui/camera/CameraActionButton.h"

#include <QAbstractButton>
#include <QPointer>

#include "platform/RunLoop.h"
#include "platform/qt/QtText.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

CameraCommandButton::Look lookFor(const CameraActionButton::Options& options) {
    if (options.arrangement == CameraActionButton::Arrangement::sidebar) {
        return {.symbolSize = 10,
                .titleSize = 8.5,
                .responsiveTitle = false,
                .titleMinimumScale = 0.72,
                .inset = 4};
    }
    // At strip scale 1 the narrowest surface is 52 + 2 * 4 = 60 when compact and 62 + 2 * 9 = 80
    // otherwise.
    return {.symbolSize = 11.5,
            .titleSize = 9.4,
            .responsiveTitle = true,
            .titleMinimumScale = 0.78,
            .inset = options.compactHorizontal ? 4.0 : 9.0,
            .minimumLabelWidth = options.compactHorizontal ? 52.0 : 62.0};
}

}  // namespace

// The run loop is kept by reference and has to outlive the button.
CameraActionButton::CameraActionButton(const Options& options, platform::RunLoop& runLoop,
                                       std::function<void()> action, QWidget* parent)
    : CameraCommandButton(lookFor(options), options.title, parent),
      runLoop_(runLoop),
      action_(std::move(action)),
      flashOnPress_(options.flashOnPress) {
    setSymbol(options.systemName, white(0.86));
    const auto title = options.title.toStdString();
    button().setToolTip(qt(options.arrangement == Arrangement::sidebar
                               ? sideCameraActionHelpText(title)
                               : dockButtonHelpText(title)));
    connect(&button(), &QAbstractButton::clicked, this, [this] { press(); });
}

void CameraActionButton::setAccent(const QColor& accent) {
    accent_ = accent;
    // Passing the current flag recolours a running flash without ending it.
    setLit(isFlashing_, accent_);
}

void CameraActionButton::press() {
    // An empty action is skipped, yet the press can still flash.
    if (action_) {
        action_();
    }
    if (!flashOnPress_) {
        return;
    }
    setFlashing(true);
    // Not cancelled by a later press: the first switch-off ends the highlight.
    const QPointer<CameraActionButton> button(this);
    // The callback can outlive the button; the guarded pointer is then null and nothing is
    // touched.
    runLoop_.schedule(flashDuration, 0, false, [button] {
        if (button) {
            button->setFlashing(false);
        }
    });
}

void CameraActionButton::setFlashing(bool flashing) {
    isFlashing_ = flashing;
    setLit(flashing, accent_);
}

}  // namespace lumora::ui
