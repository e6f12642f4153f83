#pragma once

#include <QWidget>
#include <functional>

#include "model/CallSheetContactCandidate.h"

class QCheckBox;
class QLineEdit;

namespace lumora::ui {

class HubCapsuleButton;

// The editor of one parsed contact, 330 wide: Name, Position / Company, Phone and Email
// (lists in one text each), "Add this contact", Cancel and Save. Its fields are filled once,
// from the contact as it was when the editor opened; Save is off while the name is blank.
class CallSheetContactEditPopover final : public QWidget {
    Q_OBJECT

public:
    CallSheetContactEditPopover(CallSheetContactCandidate contact,
                                std::function<void(const CallSheetContactCandidate&)> save,
                                std::function<void()> cancel, QWidget* parent = nullptr);

    // The record Save hands on: the same id, trimmed name and position, the lists split.
    CallSheetContactCandidate editedCallSheetContact() const;

    QLineEdit& nameField() const { return *name_; }
    QLineEdit& positionField() const { return *position_; }
    QLineEdit& phonesField() const { return *phones_; }
    QLineEdit& emailsField() const { return *emails_; }
    QCheckBox& selectedBox() const { return *isSelected_; }
    HubCapsuleButton& saveButton() const { return *save_; }
    HubCapsuleButton& cancelButton() const { return *cancel_; }

private:
    void refreshSave();

    CallSheetContactCandidate contact_;
    QLineEdit* name_;
    QLineEdit* position_;
    QLineEdit* phones_;
    QLineEdit* emails_;
    QCheckBox* isSelected_;
    HubCapsuleButton* cancel_;
    HubCapsuleButton* save_;
};

}  // namespace lumora::ui
