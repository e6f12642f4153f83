#include "ui/scripter/ScripterPanelView.h"

#include <QGridLayout>

#include "scripter/ScripterStore.h"
#include "ui/scripter/ScripterErrorAlert.h"
#include "ui/scripter/ScripterSlotButton.h"
#include "ui/scripter/ScripterSlotButtonLook.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

constexpr int scripterPanelColumns = 3;

}  // namespace

ScripterPanelView::ScripterPanelView(DockViewModel& viewModel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScripterPanel"));
    setFixedHeight(static_cast<int>(scripterGridHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(static_cast<int>(scripterGridColumnSpacing));
    grid->setVerticalSpacing(static_cast<int>(scripterGridRowSpacing));
    for (int index = 0; index < ScripterStore::slotCount; ++index) {
        auto* button =
            new ScripterSlotButton(viewModel, index, ScripterSlotButtonForm::compactCell, this);
        // Each column at least 10 wide, sharing the width equally.
        button->setMinimumWidth(10);
        grid->addWidget(button, index / scripterPanelColumns, index % scripterPanelColumns);
        buttons_.push_back(button);
    }
    for (int column = 0; column < scripterPanelColumns; ++column) {
        grid->setColumnStretch(column, 1);
    }
    alert_ = new ScripterErrorAlert(viewModel, this);
}

}  // namespace lumora::ui
