#include "ui/capture/CaptureModePanelView.h"

#include "ui/capture/CaptureModeButton.h"
#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/capture/CaptureModePopoverParts.h"
#include "ui/kit/DockButton.h"
#include "ui/kit/Popover.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr std::array<CaptureMode, 3> captureModePanelModes{
    CaptureMode::focusBracket, CaptureMode::exposureBracket, CaptureMode::plates};

std::size_t captureModePanelIndex(CaptureMode mode) {
    return static_cast<std::size_t>(mode);
}

}  // namespace

CaptureModePanelView::CaptureModePanelView(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("CaptureModePanelView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(CaptureModeButton::buttonHeight);
    for (const auto mode : captureModePanelModes) {
        auto* button = new CaptureModeButton(
            mode,
            [this, mode] {
                // The popover lists the presets as stored right now.
                viewModel_.captureModes().reloadModePresets();
                setSelectedMode(mode);
            },
            this);
        buttons_[captureModePanelIndex(mode)] = button;
        auto* popover = new Popover(button->surface(), PopoverEdge::bottom);
        popover->setObjectName(QStringLiteral("CaptureModePopover"));
        popovers_.add(mode, popover, [this, mode]() -> QWidget* {
            auto* content = new CaptureModeDetailPopover(viewModel_, mode, {},
                                                         [this] { setSelectedMode(std::nullopt); });
            contentSize_ = content->sizeHint();
            return content;
        });
    }
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
}

CaptureModePanelView::~CaptureModePanelView() {
    subscription_.cancel();
}

CaptureModeButton* CaptureModePanelView::button(CaptureMode mode) const {
    return buttons_[captureModePanelIndex(mode)];
}

Popover* CaptureModePanelView::popover(CaptureMode mode) const {
    return popovers_.popover(mode);
}

CaptureModeDetailPopover* CaptureModePanelView::popoverContent(CaptureMode mode) const {
    return popovers_.content<CaptureModeDetailPopover>(mode);
}

void CaptureModePanelView::setTypographyScale(double typographyScale) {
    for (auto* button : buttons_) {
        button->setTypographyScale(typographyScale);
    }
}

void CaptureModePanelView::refresh() {
    const auto& modes = viewModel_.captureModes();
    const QColor accent = captureModeAccent(viewModel_);
    for (const auto mode : captureModePanelModes) {
        button(mode)->setState(modes.isCaptureModeRunning(mode), modes.isCaptureModeActive(mode),
                               accent, hasRefreshed_);
    }
    // A popover whose content grew or shrank (a banner, a longer template) is placed again.
    if (const auto open = selectedMode()) {
        if (auto* content = popoverContent(*open);
            content != nullptr && content->sizeHint() != contentSize_) {
            contentSize_ = content->sizeHint();
            popover(*open)->refit();
        }
    }
    hasRefreshed_ = true;
}

// The three surfaces share the width equally, 7 apart; each button keeps its glow margin past
// its surface, and the panel's edges clip the outer ones.
void CaptureModePanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int margin = DockButton::glowMargin;
    const double surfaceWidth = (width() - buttonSpacing * 2.0) / 3;
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const int left = static_cast<int>(index * (surfaceWidth + buttonSpacing));
        const int right = static_cast<int>((index + 1) * surfaceWidth + index * buttonSpacing);
        buttons_[index]->setGeometry(left - margin, -margin, right - left + 2 * margin,
                                     height() + 2 * margin);
    }
}

void CaptureModePanelView::setSelectedMode(std::optional<CaptureMode> mode) {
    popovers_.choose(mode);
}

}  // namespace lumora::ui
