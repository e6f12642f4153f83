/*
 * Holds the title selector above a single panel widget and replaces that widget when the selected
 * panel in the settings changes. Changes in the view model lead to refresh, which compares the
 * selection with shownPanel_ and, where they differ, deletes the old panel, then builds, scales
 * and inserts the new one. The scales are stored here because a panel built later needs them as
 * well.
 */
#include "ui/utility/UtilityPanelRegionView.h"

#include <QVBoxLayout>

#include "ui/adjust/CaptureOneAdjustPanelView.h"
#include "ui/capture/CaptureModePanelView.h"
#include "ui/kit/DockFont.h"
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
    // shownPanel_ is still empty, so this first call is certain to build a panel.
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
        // Clearing shownPanel_ gets past the early return in refresh, which would otherwise keep
        // the panel built with the old form.
        shownPanel_.reset();
        refresh();
    }
}

void UtilityPanelRegionView::setScales(double stripScale, double typographyScale) {
    if (stripScale_ == stripScale && typographyScale_ == typographyScale) {
        return;
    }
    stripScale_ = stripScale;
    typographyScale_ = typographyScale;
    const int inset = stripScaledLength(8, stripScale);
    stack_->setContentsMargins(inset, 0, inset, 0);
    stack_->setSpacing(stripScaledLength(5, stripScale));
    selector_->setScales(stripScale, typographyScale);
    scalePanel();
}

// Tries each panel class in turn, since each has its own setter. The Scripter panel takes the
// strip scale alone. With no panel yet, every cast gives null and nothing happens.
void UtilityPanelRegionView::scalePanel() {
    if (auto* lightPanel = qobject_cast<LightSettingsPanelView*>(panel_)) {
        lightPanel->setScales(stripScale_, typographyScale_);
    } else if (auto* adjustPanel = qobject_cast<CaptureOneAdjustPanelView*>(panel_)) {
        adjustPanel->setScales(stripScale_, typographyScale_);
    } else if (auto* capturePanel = qobject_cast<CaptureModePanelView*>(panel_)) {
        capturePanel->setScales(stripScale_, typographyScale_);
    } else if (auto* scripterPanel = qobject_cast<ScripterPanelView*>(panel_)) {
        scripterPanel->setStripScale(stripScale_);
    }
}

void UtilityPanelRegionView::refresh() {
    const auto selected = viewModel_.settings().state().orvoSettings.selectedUtilityPanel;
    if (shownPanel_ == selected) {
        return;
    }
    shownPanel_ = selected;
    // Deleting the widget also takes it out of the layout, and any pointer obtained earlier from
    // panel() becomes invalid.
    delete panel_;
    panel_ = makePanel(selected);
    scalePanel();
    // Index 0 is the upper stretch and 1 the selector, so 2 puts the panel before the lower
    // stretch and keeps the pair centred.
    stack_->insertWidget(2, panel_);
    // A layout shows a widget added to a shown parent only on a later pass of Qt's loop.
    panel_->show();
}

// Makes a new widget on each call, owned by the region.
QWidget* UtilityPanelRegionView::makePanel(UtilityPanel panel) {
    // Each panel is 46 high where the region has room and fits itself into less where not.
    switch (panel) {
        case UtilityPanel::lightSettings:
            return new LightSettingsPanelView(viewModel_, this);
        case UtilityPanel::captureOneAdjust:
            return new CaptureOneAdjustPanelView(viewModel_, compact_, this);
        case UtilityPanel::scripter:
            return new ScripterPanelView(viewModel_, this);
        case UtilityPanel::captureMode:
            return new CaptureModePanelView(viewModel_, this);
    }
    return nullptr;
}

}  // namespace lumora::ui
