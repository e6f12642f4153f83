/*
 * Builds the sidebar's scripter column once, in its constructor: a header with caption and preset
 * menu, then the slot buttons from top to bottom. Every child gets the same view model, and the
 * panel itself holds no slot state. The children are owned through their Qt parent, so the stored
 * pointers serve only for access.
 */
#include "ui/scripter/SideScripterPanelView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "scripter/ScripterStore.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/scripter/ScripterErrorAlert.h"
#include "ui/scripter/ScripterPresetMenu.h"
#include "ui/scripter/ScripterSlotButton.h"

namespace lumora::ui {

SideScripterPanelView::SideScripterPanelView(DockViewModel& viewModel, int width, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SideScripterPanel"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 2, 0);
    header->setSpacing(6);
    // In a narrow column the caption shrinks, then ends in an ellipsis, before the menu gives way.
    auto* caption = new FittedLabel(this);
    caption->setObjectName(QStringLiteral("SideScripterPresetsCaption"));
    auto font = systemFont(7.2, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    caption->setFont(font);
    caption->setColour(white(0.42));
    caption->setMinimumScale(0.62);
    caption->setText(QStringLiteral("PRESETS"));
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header->addWidget(caption, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the caption at the left edge and the menu at
    // the right.
    header->addStretch(1);
    presetMenu_ = new ScripterPresetMenu(viewModel, true, this);
    header->addWidget(presetMenu_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The index is both the button's place in the column and the store slot it acts on, so
    // buttons_[i] belongs to slot i.
    for (int index = 0; index < ScripterStore::slotCount; ++index) {
        auto* button =
            new ScripterSlotButton(viewModel, index, ScripterSlotButtonForm::sideRow, this);
        // A narrow column squeezes the names; the column never grows past its width.
        button->setMinimumWidth(0);
        column->addWidget(button);
        buttons_.push_back(button);
    }
    // The alert is a child of the panel but is not added to the column, so it takes no room among
    // the slots.
    alert_ = new ScripterErrorAlert(viewModel, this);
}

}  // namespace lumora::ui
