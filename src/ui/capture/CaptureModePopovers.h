#pragma once

#include <QSize>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "model/SettingsEnumerations.h"
#include "ui/kit/PopoverChoice.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CaptureModeDetailPopover;
class Popover;

// The order of the capture-mode tiles in the strip and the sidebar.
inline constexpr std::array<CaptureMode, 3> captureModeTileOrder{
    CaptureMode::focusBracket, CaptureMode::exposureBracket, CaptureMode::plates};

inline std::size_t captureModeTileIndex(CaptureMode mode) {
    return static_cast<std::size_t>(mode);
}

// The detail popovers of the capture-mode tiles, at most one open. The open one is placed again
// when its content grew or shrank (a banner, a longer template).
class CaptureModePopovers final {
public:
    // `close` is what the detail's own close asks for.
    void add(DockViewModel& viewModel, CaptureMode mode, Popover* popover,
             std::function<void()> close);
    void choose(std::optional<CaptureMode> mode) { choice_.choose(mode); }
    std::optional<CaptureMode> chosen() const { return choice_.chosen(); }
    Popover* popover(CaptureMode mode) const { return choice_.popover(mode); }
    // The popover's content while it is open.
    CaptureModeDetailPopover* content(CaptureMode mode) const;
    void refitOpen();

private:
    PopoverChoice<CaptureMode> choice_;
    // The open popover's content size when last placed.
    QSize contentSize_;
};

}  // namespace lumora::ui
