/*
 * Builds a captioned column: the constructor puts the caption first in the layout, and rows added
 * later follow in the order of the calls.
 */
#include "ui/preferences/SettingsGroup.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/QtColors.h"
#include "ui/preferences/PreferencesText.h"

namespace lumora::ui {

SettingsGroup::SettingsGroup(const QString& title, QWidget* parent)
    : QWidget(parent),
      caption_(preferencesLabel(title.toUpper(), 8.4, QFont::Black, white(0.36), this)),
      stack_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SettingsGroup"));
    QFont font = caption_->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    caption_->setFont(font);
    caption_->setContentsMargins(2, 0, 2, 0);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(6);
    stack_->addWidget(caption_);
}

// Adding the row to the layout makes the group its parent, so it is deleted with the group.
void SettingsGroup::addRow(QWidget* row) {
    stack_->addWidget(row);
}

}  // namespace lumora::ui
