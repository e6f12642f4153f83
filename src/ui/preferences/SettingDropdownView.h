#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <vector>

#include "platform/Observable.h"
#include "ui/preferences/SettingDropdowns.h"

class QLabel;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FittedLabel;
class SettingsChevron;
class SettingsInlinePicker;
class SettingsLeadingIcon;
class SettingsPickerOptionRow;

// One of the preferences' setting dropdowns (which one, the table decides): a row showing the
// setting and its current choice that opens the list of choices below it. A choice goes to the
// strip's setter, which stores it at once, and closes the list; a second click on the row
// closes it without a choice. The row and an open list follow the settings in place.
class SettingDropdownView final : public QWidget {
    Q_OBJECT

public:
    SettingDropdownView(DockViewModel& viewModel, SettingDropdown dropdown,
                        QWidget* parent = nullptr);

    SettingDropdown dropdown() const { return dropdown_; }
    bool isShowingPicker() const;
    // What the row and its list show now.
    const SettingDropdownRow& shownRow() const { return shown_; }

    QAbstractButton* row() const { return row_; }
    const std::vector<SettingsPickerOptionRow*>& optionRows() const { return optionRows_; }
    // None for the theme, which shows a colour dot instead.
    SettingsLeadingIcon* icon() const { return icon_; }
    QWidget* dot() const { return dot_; }
    SettingsChevron* chevron() const { return chevron_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }
    // None for the theme.
    QLabel* descriptionLabel() const { return description_; }
    SettingsInlinePicker* picker() const { return picker_; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void setShowingPicker(bool showing);
    void choose(std::size_t index);

    DockViewModel& viewModel_;
    SettingDropdown dropdown_;
    SettingSetters setters_;
    SettingDropdownRow shown_;
    QAbstractButton* row_ = nullptr;
    SettingsLeadingIcon* icon_ = nullptr;
    QWidget* dot_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* description_ = nullptr;
    SettingsChevron* chevron_ = nullptr;
    SettingsInlinePicker* picker_ = nullptr;
    std::vector<SettingsPickerOptionRow*> optionRows_;
    platform::Observable::Subscription subscription_;
};

}  // namespace lumora::ui
