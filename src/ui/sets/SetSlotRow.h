#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class IconButton;

// One Set in the Set popover: its dot and label select it, its name field renames it on every
// keystroke, and its minus removes it, asking first when removing would delete something saved
// for the Set. The selected Set shows only through its dot and label colours.
class SetSlotRow final : public QWidget {
    Q_OBJECT

public:
    SetSlotRow(DockViewModel& viewModel, int slot, bool canRemove, std::function<void()> select,
               std::function<void()> remove, QWidget* parent = nullptr);

    int slot() const { return slot_; }
    void refresh(bool canRemove);

    QAbstractButton& selectButton() const { return *select_; }
    QLineEdit& nameField() const { return *name_; }
    IconButton& removeButton() const { return *removeButton_; }

private:
    void removePressed();

    DockViewModel& viewModel_;
    int slot_;
    std::function<void()> remove_;
    QAbstractButton* select_;
    QLineEdit* name_;
    IconButton* removeButton_;
};

// The last row of the Set popover: the Set count and the plus that adds a Set.
class SlotAddRow final : public QWidget {
    Q_OBJECT

public:
    SlotAddRow(std::function<void()> add, QWidget* parent = nullptr);

    void setTitle(const QString& title, bool canAdd);
    QString title() const;
    IconButton& addButton() const { return *addButton_; }

private:
    QLabel* title_;
    IconButton* addButton_;
};

}  // namespace lumora::ui
