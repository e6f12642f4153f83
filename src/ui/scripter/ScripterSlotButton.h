#pragma once

#include <QAbstractButton>

#include "ui/kit/OnScreenRefresh.h"
#include "ui/scripter/ScripterSlotButtonLook.h"

class QAction;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FittedLabel;
class SmallSpinner;

// One Scripter slot: a click runs its script (an empty slot opens the file chooser), a script
// file dropped on it is assigned to it, and its context menu clears it. It follows the store
// live: the spinner while it runs, dimmed while another slot runs, the drop look while a file
// is dragged over it.
class ScripterSlotButton final : public QAbstractButton {
    Q_OBJECT

public:
    ScripterSlotButton(DockViewModel& viewModel, int slotIndex, ScripterSlotButtonForm form,
                       QWidget* parent = nullptr);

    int slotIndex() const { return slotIndex_; }
    bool isDropTarget() const { return isDropTarget_; }
    const ScripterSlotButtonLook& look() const { return look_; }
    // "Clear Script" of the context menu.
    QAction* clearAction() const { return clearAction_; }
    FittedLabel* nameLabel() const { return name_; }
    SmallSpinner* spinner() const { return spinner_; }

    // The strip draws its cells at its scale (the sidebar at 1).
    void setStripScale(double stripScale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refresh();
    void applyScale();
    void setDropTarget(bool isDropTarget);

    DockViewModel& viewModel_;
    int slotIndex_;
    ScripterSlotButtonMetrics metrics_;
    double stripScale_ = 1;
    bool isDropTarget_ = false;
    ScripterSlotButtonLook look_;
    FittedLabel* name_;
    SmallSpinner* spinner_;
    QAction* clearAction_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
