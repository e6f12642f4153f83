/*
 * Dresses a tool tile with the symbol, title and help text of its capture mode, then passes each
 * state it is told on to the base tile's look.
 */
#include "ui/side/SideCaptureModeButton.h"

#include "platform/qt/QtText.h"
#include "ui/kit/ButtonAction.h"

namespace lumora::ui {

SideCaptureModeButton::SideCaptureModeButton(CaptureMode mode, int width,
                                             std::function<void()> action, QWidget* parent)
    : SideToolTile(std::string(sideCaptureModeTileTexts(mode).symbol),
                   qt(sideCaptureModeTileTexts(mode).title), width, parent),
      mode_(mode) {
    setObjectName(QStringLiteral("SideCaptureModeButton-") + qt(toRawValue(mode)));
    setToolTip(qt(sideCaptureModeTileTexts(mode).helpText));
    runOnClick(*this, std::move(action));
}

void SideCaptureModeButton::setState(bool isRunning, bool isActive, SrgbColor accent) {
    // The flags are kept for the accessors; nothing is compared, so a repeated state sets the look
    // again.
    isRunning_ = isRunning;
    isActive_ = isActive;
    setLook(sideCaptureModeTileLook(isRunning, isActive, accent));
}

}  // namespace lumora::ui
