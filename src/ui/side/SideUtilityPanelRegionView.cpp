#include "ui/side/SideUtilityPanelRegionView.h"

#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/scripter/SideScripterPanelView.h"
#include "ui/side/SideAccordionChildren.h"
#include "ui/side/SideAccordionLook.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideAdjustPanelView.h"
#include "ui/side/SideCaptureModePanelView.h"
#include "ui/side/SideSectionLabel.h"
#include "ui/side/SideUtilitySections.h"
#include "ui/utility/LightSettingsPopover.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

std::size_t sideUtilityIndex(UtilityPanel panel) {
    return static_cast<std::size_t>(panel);
}

}  // namespace

SideUtilityPanelRegionView::SideUtilityPanelRegionView(DockViewModel& viewModel, int width,
                                                       std::optional<UtilityPanel> expandedPanel,
                                                       QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      width_(width),
      expandedPanel_(expandedPanel == UtilityPanel::lightSettings ? std::nullopt : expandedPanel),
      stack_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SideUtilityPanelRegionView"));
    setFixedWidth(width);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(6);
    stack_->addWidget(new SideSectionLabel("Tools", this));
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    for (const auto& section : sideUtilitySections()) {
        const auto panel = section.panel;
        auto* header = new SideAccordionSectionHeader(
            {.title = std::string(section.title),
             .subtitle = std::nullopt,
             .systemImage = std::string(section.symbol),
             .isExpanded = false,
             .width = width,
             .accent = accent,
             .showsChevron = section.showsChevron},
            [this, panel] { click(panel); }, this);
        header->setObjectName(QStringLiteral("SideUtilityHeader-") + qt(toRawValue(panel)));
        // The region's help text names what the section holds.
        header->setToolTip(qt(section.helpText));
        header->setAccessibleName(qt(section.accessibleName));
        headers_[sideUtilityIndex(panel)] = header;
        stack_->addWidget(header, 0, Qt::AlignHCenter);
    }

    auto& lightTable = viewModel_.lightTable();
    lightPopover_ = new Popover(header(UtilityPanel::lightSettings), PopoverEdge::right);
    lightPopover_->setObjectName(QStringLiteral("SideLightSettingsPopover"));
    // The click outside that closes the popover ends there: handed on to the Light header,
    // which toggles the same flag, it would open the popover again at once.
    lightPopover_->setAttribute(Qt::WA_NoMouseReplay);
    lightPopover_->setOpenFlagWriter([&lightTable](bool open) {
        if (lightTable.state().isLightSettingsPopoverOpen != open) {
            lightTable.setLightSettingsPopoverOpen(open);
        }
    });

    showExpandedPanel();
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

SideUtilityPanelRegionView::~SideUtilityPanelRegionView() {
    onScreenRefresh_.reset();
}

SideAccordionSectionHeader* SideUtilityPanelRegionView::header(UtilityPanel panel) const {
    return headers_[sideUtilityIndex(panel)];
}

void SideUtilityPanelRegionView::click(UtilityPanel panel) {
    const auto outcome = sideUtilityHeaderClick(expandedPanel_, panel);
    if (outcome.expandedPanel != expandedPanel_) {
        expandedPanel_ = outcome.expandedPanel;
        showExpandedPanel();
    }
    if (outcome.selectedPanel) {
        viewModel_.preferences().selectUtilityPanel(*outcome.selectedPanel);
    }
    if (outcome.togglesLightPopover) {
        auto& lightTable = viewModel_.lightTable();
        lightTable.setLightSettingsPopoverOpen(!lightTable.state().isLightSettingsPopoverOpen);
    }
    refresh();
}

// The open section's panel is made anew, so its own state (an open mode or tool popover) starts
// closed each time.
void SideUtilityPanelRegionView::showExpandedPanel() {
    delete openChildren_;
    openChildren_ = nullptr;
    openPanel_ = nullptr;
    if (!expandedPanel_) {
        updateGeometry();
        return;
    }
    openChildren_ = new SideAccordionChildren(width_, this);
    const int inner = openChildren_->innerWidth();
    switch (*expandedPanel_) {
        case UtilityPanel::captureMode:
            openPanel_ = new SideCaptureModePanelView(viewModel_, inner);
            break;
        case UtilityPanel::scripter:
            openPanel_ = new SideScripterPanelView(viewModel_, inner);
            break;
        case UtilityPanel::captureOneAdjust:
            openPanel_ = new SideAdjustPanelView(viewModel_, inner);
            break;
        case UtilityPanel::lightSettings:
            break;
    }
    if (openPanel_ != nullptr) {
        openChildren_->addChild(openPanel_);
    }
    // Right under its own header.
    const int headerPosition = stack_->indexOf(header(*expandedPanel_));
    stack_->insertWidget(headerPosition + 1, openChildren_, 0, Qt::AlignLeft);
    // A layout shows a widget added to a shown parent only on a later pass of Qt's loop; the
    // panel's popovers need their tiles shown at once.
    openChildren_->show();
    updateGeometry();
}

void SideUtilityPanelRegionView::refresh() {
    const auto accent = accentColor(viewModel_.settings().state().orvoSettings.themeColor);
    const bool lightOpen = viewModel_.lightTable().state().isLightSettingsPopoverOpen;
    for (const auto& section : sideUtilitySections()) {
        auto* sectionHeader = header(section.panel);
        sectionHeader->setAccent(accent);
        sectionHeader->setExpanded(
            sideUtilitySectionIsExpanded(section.panel, expandedPanel_, lightOpen));
        // The header restyles its own help text with its state; the region's stays on top.
        sectionHeader->setToolTip(qt(section.helpText));
    }
    if (lightOpen && !lightPopover_->isPresented()) {
        // Each opening edits with a fresh popover: no column picker, no focused cell.
        lightPopover_->setContent(new LightSettingsPopover(viewModel_));
        lightPopover_->setPresented(true);
    } else if (!lightOpen) {
        lightPopover_->setPresented(false);
    }
}

}  // namespace lumora::ui
