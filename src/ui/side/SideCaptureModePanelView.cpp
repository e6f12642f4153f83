/*
 * Builds one button and one popover per capture mode and keeps them in step with the view model. A
 * click reloads the presets and then chooses the mode, while the callback handed to the popover
 * set clears the choice. The set holds that choice, and both paths reach it through
 * setSelectedMode. A view model change leads to refresh, which relights the tiles and refits what
 * is open.
 */
#include "ui/side/SideCaptureModePanelView.h"

#include <QVBoxLayout>

#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideCaptureModeButton.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

SideCaptureModePanelView::SideCaptureModePanelView(DockViewModel& viewModel, int width,
                                                   std::optional<CaptureMode> selectedMode,
                                                   QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("SideCaptureModePanelView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    for (const auto mode : captureModeTileOrder) {
        auto* button = new SideCaptureModeButton(
            mode, width,
            [this, mode] {
                // The popover lists the presets as stored right now.
                viewModel_.captureModes().reloadModePresets();
                setSelectedMode(mode);
            },
            this);
        // The slot comes from captureModeTileIndex, the same lookup button() uses, so readers need
        // not know the order of the column.
        buttons_[captureModeTileIndex(mode)] = button;
        column->addWidget(button, 0, Qt::AlignHCenter);
        // Beside the sidebar: the arrow on the tile's trailing edge.
        auto* popover = new Popover(button, PopoverEdge::right);
        popover->setObjectName(QStringLiteral("SideCaptureModePopover"));
        popovers_.add(viewModel_, mode, popover, [this] { setSelectedMode(std::nullopt); });
    }
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    // refresh reaches the tiles through button(), so the loop must have filled the array first;
    // the initial choice likewise needs its popover registered.
    refresh();
    setSelectedMode(selectedMode);
}

SideCaptureModePanelView::~SideCaptureModePanelView() {
    // The observer's callback uses the buttons and popovers, so it ends here, before QWidget's
    // destructor deletes these children.
    onScreenRefresh_.reset();
}

SideCaptureModeButton* SideCaptureModePanelView::button(CaptureMode mode) const {
    return buttons_[captureModeTileIndex(mode)];
}

Popover* SideCaptureModePanelView::popover(CaptureMode mode) const {
    return popovers_.popover(mode);
}

CaptureModeDetailPopover* SideCaptureModePanelView::popoverContent(CaptureMode mode) const {
    return popovers_.content(mode);
}

void SideCaptureModePanelView::refresh() {
    const auto& modes = viewModel_.captureModes();
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    for (const auto mode : captureModeTileOrder) {
        button(mode)->setState(modes.isCaptureModeRunning(mode), modes.isCaptureModeActive(mode),
                               accent);
    }
    popovers_.refitOpen();
}

void SideCaptureModePanelView::setSelectedMode(std::optional<CaptureMode> mode) {
    popovers_.choose(mode);
}

}  // namespace lumora::ui
