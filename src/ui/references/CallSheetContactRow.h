#pragma once

#include <QWidget>
#include <functional>

#include "model/CallSheetContactCandidate.h"

class QCheckBox;
class QLabel;

namespace lumora::ui {

// One parsed contact: its tick, name and position, and its phones and e-mails on a second
// line, in red with a red outline when it has neither. Right-click offers "Edit Contact
// Details". It holds no state: the host hands the contact in again when it changes.
class CallSheetContactRow final : public QWidget {
    Q_OBJECT

public:
    CallSheetContactRow(std::function<void(bool)> setSelected, std::function<void()> edit,
                        QWidget* parent = nullptr);

    void setContact(const CallSheetContactCandidate& contact);
    const CallSheetContactCandidate& contact() const { return contact_; }

    QCheckBox& checkBox() const { return *checkBox_; }
    QLabel& nameLabel() const { return *name_; }
    QLabel& positionLabel() const { return *position_; }
    QLabel& detailLabel() const { return *detail_; }
    // The entries of the right-click menu; triggering the first edits the contact.
    QList<QAction*> contextActions() const { return actions(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CallSheetContactCandidate contact_;
    std::function<void(bool)> setSelected_;
    QCheckBox* checkBox_;
    QLabel* name_;
    QLabel* position_;
    QLabel* detail_;
};

}  // namespace lumora::ui
