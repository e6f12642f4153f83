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
        auto& slot = modes_[captureModePanelIndex(mode)];
        slot.button = new CaptureModeButton(
            mode,
            [this, mode] {
                // The popover lists the presets as stored right now.
                viewModel_.captureModes().reloadModePresets();
                setSelectedMode(mode);
            },
            this);
        slot.popover = new Popover(slot.button->surface(), PopoverEdge::bottom);
        slot.popover->setObjectName(QStringLiteral("CaptureModePopover"));
        // Closed by a click outside or Escape: forget the mode only while it is still the open
        // one, so a press on another mode's button keeps that newer choice.
        slot.popover->setOpenFlagWriter([this, mode](bool open) {
            if (!open && selectedMode_ == mode) {
                selectedMode_.reset();
            }
        });
    }
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
}

CaptureModePanelView::~CaptureModePanelView() {
    subscription_.cancel();
}

CaptureModeButton* CaptureModePanelView::button(CaptureMode mode) const {
    return modes_[captureModePanelIndex(mode)].button;
}

Popover* CaptureModePanelView::popover(CaptureMode mode) const {
    return modes_[captureModePanelIndex(mode)].popover;
}

CaptureModeDetailPopover* CaptureModePanelView::popoverContent(CaptureMode mode) const {
    const auto& slot = modes_[captureModePanelIndex(mode)];
    return slot.popover->isPresented() ? slot.content : nullptr;
}

void CaptureModePanelView::setTypographyScale(double typographyScale) {
    for (auto& slot : modes_) {
        slot.button->setTypographyScale(typographyScale);
    }
}

void CaptureModePanelView::refresh() {
    const auto& modes = viewModel_.captureModes();
    const QColor accent = captureModeAccent(viewModel_);
    for (const auto mode : captureModePanelModes) {
        auto& slot = modes_[captureModePanelIndex(mode)];
        slot.button->setState(modes.isCaptureModeRunning(mode), modes.isCaptureModeActive(mode),
                              accent, hasRefreshed_);
        // A popover whose content grew or shrank (a banner, a longer template) is placed again.
        if (slot.popover->isPresented() && slot.content != nullptr &&
            slot.content->sizeHint() != slot.contentSize) {
            slot.contentSize = slot.content->sizeHint();
            slot.popover->refit();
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
    for (std::size_t index = 0; index < modes_.size(); ++index) {
        const int left = static_cast<int>(index * (surfaceWidth + buttonSpacing));
        const int right = static_cast<int>((index + 1) * surfaceWidth + index * buttonSpacing);
        modes_[index].button->setGeometry(left - margin, -margin, right - left + 2 * margin,
                                          height() + 2 * margin);
    }
}

// Opening a mode replaces the open one; the one that was open closes because it is no longer
// the chosen one.
void CaptureModePanelView::setSelectedMode(std::optional<CaptureMode> mode) {
    selectedMode_ = mode;
    for (const auto each : captureModePanelModes) {
        auto& slot = modes_[captureModePanelIndex(each)];
        const bool open = each == mode;
        if (open == slot.popover->isPresented()) {
            continue;
        }
        if (open) {
            slot.content = new CaptureModeDetailPopover(viewModel_, each, {},
                                                        [this] { setSelectedMode(std::nullopt); });
            slot.popover->setContent(slot.content);
            slot.contentSize = slot.content->sizeHint();
        }
        slot.popover->setPresented(open);
    }
}

}  // namespace lumora::ui
