#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "model/OrvoLightSettingsTable.h"

class QLineEdit;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// One light group of the table popover: a remove control, then one editable cell per visible
// column. Every keystroke is written through the view model at once; there is no commit step.
class LightSettingsTableRow final : public QWidget {
    Q_OBJECT

public:
    LightSettingsTableRow(DockViewModel& viewModel, std::vector<LightSettingsField> fields,
                          QWidget* parent = nullptr);

    // Shows the group at `visibleIndex`; a cell being typed in keeps its caret when its text
    // is already what the table holds.
    void setGroup(const OrvoLightGroupSettings& group, int visibleIndex, bool canRemove);

    const Uuid& groupID() const { return groupID_; }
    int visibleIndex() const { return visibleIndex_; }
    const std::vector<LightSettingsField>& fields() const { return fields_; }
    QLineEdit* cellEditor(LightSettingsField field) const;
    // The column of one of this row's cell editors, none for anything else.
    std::optional<LightSettingsField> fieldOf(const QObject* editor) const;
    QWidget* removeControl() const { return removeControl_; }

private:
    DockViewModel& viewModel_;
    std::vector<LightSettingsField> fields_;
    std::vector<QLineEdit*> editors_;
    QWidget* removeControl_;
    Uuid groupID_;
    int visibleIndex_ = 0;
};

}  // namespace lumora::ui
