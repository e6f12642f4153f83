/*
 * Builds a button and a popover for each capture mode, spreads the buttons over the panel's width
 * and keeps them in step with the view model. A press reloads the presets and then chooses the
 * mode in the popover set; the content's own close chooses none. Which mode is open is kept in
 * that set, not in the panel. Changes seen by the observer run refresh, which pushes each mode's
 * state to its button before the open popover is fitted again.
 */
#include "ui/capture/CaptureModePanelView.h"

#include "ui/capture/CaptureModeButton.h"
#include "ui/capture/CaptureModePopoverParts.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

CaptureModePanelView::CaptureModePanelView(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("CaptureModePanelView"));
    // 46 high where the region has room, lower where it has not, so the buttons' borders stay
    // inside it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setMaximumHeight(CaptureModeButton::buttonHeight);
    for (const auto mode : captureModeTileOrder) {
        auto* button = new CaptureModeButton(
            mode,
            [this, mode] {
                // The popover lists the presets as stored right now.
                viewModel_.captureModes().reloadModePresets();
                setSelectedMode(mode);
            },
            this);
        // The slot comes from the mode's numeric value, not from its place in the loop, so the
        // modes must have the values 0 to 2. resizeEvent places the buttons from left to right by
        // slot.
        buttons_[captureModeTileIndex(mode)] = button;
        auto* popover = new Popover(button->surface(), PopoverEdge::bottom);
        popover->setObjectName(QStringLiteral("CaptureModePopover"));
        popovers_.add(viewModel_, mode, popover, [this] { setSelectedMode(std::nullopt); });
    }
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

CaptureModePanelView::~CaptureModePanelView() {
    // Drops the observer, whose callback captures this, while the panel's members are still whole.
    onScreenRefresh_.reset();
}

CaptureModeButton* CaptureModePanelView::button(CaptureMode mode) const {
    return buttons_[captureModeTileIndex(mode)];
}

Popover* CaptureModePanelView::popover(CaptureMode mode) const {
    return popovers_.popover(mode);
}

CaptureModeDetailPopover* CaptureModePanelView::popoverContent(CaptureMode mode) const {
    return popovers_.content(mode);
}

QSize CaptureModePanelView::sizeHint() const {
    return {180, stripScaledLength(CaptureModeButton::buttonHeight, stripScale_)};
}

void CaptureModePanelView::setScales(double stripScale, double typographyScale) {
    stripScale_ = stripScale;
    setMaximumHeight(stripScaledLength(CaptureModeButton::buttonHeight, stripScale));
    for (auto* button : buttons_) {
        button->setScales(stripScale, typographyScale);
    }
    // sizeHint depends on stripScale_, so the layout has to be told to ask for it again.
    updateGeometry();
}

void CaptureModePanelView::refresh() {
    const auto& modes = viewModel_.captureModes();
    const QColor accent = captureModeAccent(viewModel_);
    for (const auto mode : captureModeTileOrder) {
        // The last argument is false until one refresh has completed, so a button can tell its
        // initial state from a later change.
        button(mode)->setState(modes.isCaptureModeRunning(mode), modes.isCaptureModeActive(mode),
                               accent, hasRefreshed_);
    }
    popovers_.refitOpen();
    hasRefreshed_ = true;
}

// The three surfaces share the width equally, 7 apart; each button keeps its glow margin past
// its surface, and the panel's edges clip the outer ones.
void CaptureModePanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = DockButton::glowMargin;
    const double spacing = buttonSpacing * stripScale_;
    const double surfaceWidth = (width() - spacing * 2.0) / 3;
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        // Both edges are cut to whole pixels from exact positions, so rounding does not add up
        // from button to button. At width 180 and scale 1 a surface is 55.33 wide, and the second
        // runs from 62 to 117.
        const int left = static_cast<int>(index * (surfaceWidth + spacing));
        const int right = static_cast<int>((index + 1) * surfaceWidth + index * spacing);
        buttons_[index]->setGeometry(left - margin, -margin, right - left + 2 * margin,
                                     height() + 2 * margin);
    }
}

void CaptureModePanelView::setSelectedMode(std::optional<CaptureMode> mode) {
    popovers_.choose(mode);
}

}  // namespace lumora::ui
