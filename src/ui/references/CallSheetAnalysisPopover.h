#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "model/CallSheetContactCandidate.h"
#include "references/callsheet/CallSheetDepartments.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/references/CallSheetContactTexts.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CallSheetContactEditPopover;
class CallSheetContactPicker;
class CallSheetContactRow;
class CallSheetOrderPicker;
class HubCapsuleButton;
class Popover;

// The parsed call-sheet contacts, 560 wide: how many are selected, Select All, Select None and
// Add to Contacts; the role filter and the order; the last import's banner; and the list (or
// the reading, empty and no-match states). A row's context menu opens the editor beside it.
// Filter, order and edit live while the popover is open; everything else is the view model's.
class CallSheetAnalysisPopover final : public QWidget {
    Q_OBJECT

public:
    explicit CallSheetAnalysisPopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    const QString& roleFilter() const { return roleFilter_; }
    references::CallSheetContactOrderMode orderMode() const { return orderMode_; }
    const std::optional<CallSheetContactCandidate>& editingContact() const {
        return editingContact_;
    }
    CallSheetAnalysisBody body() const { return body_; }

    QLabel& subtitle() const { return *subtitle_; }
    HubCapsuleButton& selectAllButton() const { return *selectAll_; }
    HubCapsuleButton& selectNoneButton() const { return *selectNone_; }
    HubCapsuleButton& addButton() const { return *add_; }
    QWidget& filterRow() const { return *filterRow_; }
    CallSheetContactPicker& rolePicker() const { return *rolePicker_; }
    CallSheetOrderPicker& orderPicker() const { return *orderPicker_; }
    QWidget& banner() const { return *banner_; }
    // The body shown now.
    QWidget& bodyWidget() const;
    // The rows in the order shown.
    std::vector<CallSheetContactRow*> rows() const;
    Popover& editPopover() const { return *editPopover_; }
    CallSheetContactEditPopover* editor() const;

    void edit(const CallSheetContactCandidate& contact);

private:
    void refresh();
    void refreshRows(const std::vector<CallSheetContactCandidate>& shown);
    void closeEditor();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    QString roleFilter_;
    references::CallSheetContactOrderMode orderMode_ = references::CallSheetContactOrderMode::name;
    std::optional<CallSheetContactCandidate> editingContact_;
    CallSheetAnalysisBody body_ = CallSheetAnalysisBody::noContacts;

    QLabel* subtitle_;
    HubCapsuleButton* selectAll_;
    HubCapsuleButton* selectNone_;
    HubCapsuleButton* add_;
    QWidget* filterRow_;
    CallSheetContactPicker* rolePicker_;
    CallSheetOrderPicker* orderPicker_;
    QWidget* banner_;
    QWidget* reading_;
    QWidget* noContacts_;
    QWidget* noMatch_;
    QScrollArea* list_;
    QVBoxLayout* listLayout_;
    std::map<Uuid, CallSheetContactRow*> rows_;
    std::vector<Uuid> rowOrder_;
    Popover* editPopover_;
    QPointer<CallSheetContactEditPopover> editor_;
};

}  // namespace lumora::ui
