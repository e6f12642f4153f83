#include "ui/utility/UtilityPanelRegionView.h"

#include <QVBoxLayout>

#include "ui/adjust/CaptureOneAdjustPanelView.h"
#include "ui/capture/CaptureModePanelView.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/WindowDragHandle.h"
#include "ui/scripter/ScripterPanelView.h"
#include "ui/utility/LightSettingsPanelView.h"
#include "ui/utility/UtilityPanelPlace.h"
#include "ui/utility/UtilityPanelTitleSelector.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

UtilityPanelRegionView::UtilityPanelRegionView(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      stack_(new QVBoxLayout(this)),
      selector_(new UtilityPanelTitleSelector(viewModel, this)) {
    setObjectName(QStringLiteral("UtilityPanelRegion"));
    markAsWindowDragHandle(*this);
    stack_->setContentsMargins(8, 0, 8, 0);
    stack_->setSpacing(5);
    stack_->addStretch(1);
    stack_->addWidget(selector_);
    stack_->addStretch(1);
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

void UtilityPanelRegionView::setCompact(bool compact) {
    if (compact_ == compact) {
        return;
    }
    compact_ = compact;
    selector_->setCompact(compact);
    // The Adjust panel is built with the region's form.
    if (shownPanel_ == UtilityPanel::captureOneAdjust) {
        shownPanel_.reset();
        refresh();
    }
}

void UtilityPanelRegionView::setTypographyScale(double typographyScale) {
    typographyScale_ = typographyScale;
    selector_->setTypographyScale(typographyScale);
    if (auto* lightPanel = qobject_cast<LightSettingsPanelView*>(panel_)) {
        lightPanel->setTypographyScale(typographyScale);
    }
    if (auto* adjustPanel = qobject_cast<CaptureOneAdjustPanelView*>(panel_)) {
        adjustPanel->setTypographyScale(typographyScale);
    }
}

void UtilityPanelRegionView::refresh() {
    const auto selected = viewModel_.settings().state().orvoSettings.selectedUtilityPanel;
    if (shownPanel_ == selected) {
        return;
    }
    shownPanel_ = selected;
    delete panel_;
    panel_ = makePanel(selected);
    stack_->insertWidget(2, panel_);
    // A layout shows a widget added to a shown parent only on a later pass of Qt's loop.
    panel_->show();
}

QWidget* UtilityPanelRegionView::makePanel(UtilityPanel panel) {
    // Each panel is 46 high where the region has room and fits itself into less where not.
    switch (panel) {
        case UtilityPanel::lightSettings: {
            auto* lightPanel = new LightSettingsPanelView(viewModel_, this);
            lightPanel->setTypographyScale(typographyScale_);
            return lightPanel;
        }
        case UtilityPanel::captureOneAdjust: {
            auto* adjustPanel = new CaptureOneAdjustPanelView(viewModel_, compact_, this);
            adjustPanel->setTypographyScale(typographyScale_);
            return adjustPanel;
        }
        case UtilityPanel::scripter:
            return new ScripterPanelView(viewModel_, this);
        case UtilityPanel::captureMode:
            return new CaptureModePanelView(viewModel_, this);
    }
    return nullptr;
}

}  // namespace lumora::ui
