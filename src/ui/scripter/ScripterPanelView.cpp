/*
 * Holds one compact button per Scripter slot and the error alert, and places the buttons itself
 * instead of using a Qt layout. Both a resize and a new strip scale end in placeCells(), which
 * fits the grid into the current size.
 */
#include "ui/scripter/ScripterPanelView.h"

#include <QResizeEvent>

#include "scripter/ScripterStore.h"
#include "ui/kit/FittedGridCells.h"
#include "ui/scripter/ScripterErrorAlert.h"
#include "ui/scripter/ScripterSlotButton.h"
#include "ui/scripter/ScripterSlotButtonLook.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

ScripterPanelView::ScripterPanelView(DockViewModel& viewModel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScripterPanel"));
    // 46 high where the region has room, lower where it has not.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setMaximumHeight(static_cast<int>(scripterGridHeight));
    for (int index = 0; index < ScripterStore::slotCount; ++index) {
        auto* button =
            new ScripterSlotButton(viewModel, index, ScripterSlotButtonForm::compactCell, this);
        // The cells follow the grid's rows, down to whatever height it is given.
        button->setMinimumHeight(0);
        buttons_.push_back(button);
    }
    alert_ = new ScripterErrorAlert(viewModel, this);
}

void ScripterPanelView::setStripScale(double stripScale) {
    if (stripScale_ == stripScale) {
        return;
    }
    stripScale_ = stripScale;
    // The cast drops the fraction: a grid height of 46 at scale 0.75 is 34.5 and gives 34.
    setMaximumHeight(static_cast<int>(scripterGridHeight * stripScale));
    for (auto* button : buttons_) {
        button->setStripScale(stripScale);
        // Cleared again after the button has taken its new scale, so that no minimum height keeps
        // a cell taller than its row.
        button->setMinimumHeight(0);
    }
    updateGeometry();
    // Called directly, since a new scale need not change the panel's size and so may bring no
    // resize event.
    placeCells();
}

void ScripterPanelView::placeCells() {
    // Scales a copy, so the shared shape stays at scale 1 and repeated calls do not compound.
    FittedGridShape shape = scripterGridShape;
    shape.columnSpacing *= stripScale_;
    shape.rowSpacing *= stripScale_;
    shape.rowHeight *= stripScale_;
    placeFittedGridCells({buttons_.begin(), buttons_.end()}, shape, size());
}

QSize ScripterPanelView::sizeHint() const {
    return {180, static_cast<int>(scripterGridHeight * stripScale_)};
}

QSize ScripterPanelView::minimumSizeHint() const {
    return {30, 0};
}

void ScripterPanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCells();
}

}  // namespace lumora::ui
