#pragma once

#include <QWidget>
#include <functional>

#include "ui/adjust/AdjustPopoverContent.h"

class QAbstractButton;
class QLabel;

namespace lumora::ui {

class IconButton;
class PopoverRow;

// One saved preset in an Adjust popover's list, 26 high: a select button (a checkmark while
// it is the selected preset, then its name) and a minus button that removes it.
class AdjustPresetListRow final : public QWidget {
    Q_OBJECT

public:
    AdjustPresetListRow(std::function<void(const Uuid&)> select,
                        std::function<void(const Uuid&)> remove, QWidget* parent = nullptr);

    void setRow(const AdjustPresetRow& row);
    const AdjustPresetRow& row() const { return row_; }
    QString nameText() const;
    bool showsCheckmark() const { return row_.isSelected; }

    QAbstractButton* selectButton() const;
    QAbstractButton* removeButton() const;

private:
    AdjustPresetRow row_;
    PopoverRow* selectButton_;
    QLabel* checkmark_;
    QLabel* name_;
    IconButton* removeButton_;
};

}  // namespace lumora::ui
