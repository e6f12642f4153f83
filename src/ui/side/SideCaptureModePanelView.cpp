#include "ui/side/SideCaptureModePanelView.h"

#include <QVBoxLayout>

#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideCaptureModeButton.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr std::array<CaptureMode, 3> sideCaptureModePanelModes{
    CaptureMode::focusBracket, CaptureMode::exposureBracket, CaptureMode::plates};

std::size_t sideCaptureModePanelIndex(CaptureMode mode) {
    return static_cast<std::size_t>(mode);
}

}  // namespace

SideCaptureModePanelView::SideCaptureModePanelView(DockViewModel& viewModel, int width,
                                                   std::optional<CaptureMode> selectedMode,
                                                   QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("SideCaptureModePanelView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    for (const auto mode : sideCaptureModePanelModes) {
        auto* button = new SideCaptureModeButton(
            mode, width,
            [this, mode] {
                // The popover lists the presets as stored right now.
                viewModel_.captureModes().reloadModePresets();
                setSelectedMode(mode);
            },
            this);
        buttons_[sideCaptureModePanelIndex(mode)] = button;
        column->addWidget(button, 0, Qt::AlignHCenter);
        // Beside the sidebar: the arrow on the tile's trailing edge.
        auto* popover = new Popover(button, PopoverEdge::right);
        popover->setObjectName(QStringLiteral("SideCaptureModePopover"));
        popovers_.add(mode, popover, [this, mode]() -> QWidget* {
            auto* content = new CaptureModeDetailPopover(viewModel_, mode, {},
                                                         [this] { setSelectedMode(std::nullopt); });
            contentSize_ = content->sizeHint();
            return content;
        });
    }
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
    setSelectedMode(selectedMode);
}

SideCaptureModePanelView::~SideCaptureModePanelView() {
    subscription_.cancel();
}

SideCaptureModeButton* SideCaptureModePanelView::button(CaptureMode mode) const {
    return buttons_[sideCaptureModePanelIndex(mode)];
}

Popover* SideCaptureModePanelView::popover(CaptureMode mode) const {
    return popovers_.popover(mode);
}

CaptureModeDetailPopover* SideCaptureModePanelView::popoverContent(CaptureMode mode) const {
    return popovers_.content<CaptureModeDetailPopover>(mode);
}

void SideCaptureModePanelView::refresh() {
    const auto& modes = viewModel_.captureModes();
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    for (const auto mode : sideCaptureModePanelModes) {
        button(mode)->setState(modes.isCaptureModeRunning(mode), modes.isCaptureModeActive(mode),
                               accent);
    }
    // A popover whose content grew or shrank (a banner, a longer template) is placed again.
    if (const auto open = selectedMode()) {
        if (auto* content = popoverContent(*open);
            content != nullptr && content->sizeHint() != contentSize_) {
            contentSize_ = content->sizeHint();
            popover(*open)->refit();
        }
    }
}

void SideCaptureModePanelView::setSelectedMode(std::optional<CaptureMode> mode) {
    popovers_.choose(mode);
}

}  // namespace lumora::ui
