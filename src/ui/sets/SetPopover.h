#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "model/CaptureOneSessionDescriptor.h"
#include "ui/kit/OnScreenRefresh.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class IconButton;
class SessionChooser;
class SetSlotRow;
class SlotAddRow;

// The Sets of the workspace and its Capture One session: the session button, one row per Set
// and the add row; the session chooser is laid over them while expanded. Opening it (and each
// refresh button) asks for the open sessions once, however often it is asked meanwhile. Choosing
// a Set closes it through `close`; adding and removing keep it open.
class SetPopover final : public QWidget {
    Q_OBJECT

public:
    SetPopover(DockViewModel& viewModel, platform::RunLoop& runLoop, std::function<void()> close,
               QWidget* parent = nullptr);

    bool isSessionSelectorExpanded() const { return isSessionSelectorExpanded_; }
    void setSessionSelectorExpanded(bool expanded);

    QAbstractButton& sessionButton() const { return *sessionButton_; }
    IconButton& refreshButton() const { return *refreshButton_; }
    std::vector<SetSlotRow*> rows() const;
    SlotAddRow& addRow() const { return *addRow_; }
    SessionChooser& chooser() const { return *chooser_; }
    QWidget& setsPanel() const { return *panel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildRows(const std::vector<int>& listedSlots);
    void requestOpenSessions();

    DockViewModel& viewModel_;
    std::function<void()> close_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool isSessionSelectorExpanded_ = false;
    std::vector<int> shownSlots_;

    QWidget* panel_;
    IconButton* refreshButton_;
    QAbstractButton* sessionButton_;
    QVBoxLayout* rowsLayout_;
    std::vector<SetSlotRow*> rows_;
    SlotAddRow* addRow_;
    SessionChooser* chooser_;
    QGraphicsOpacityEffect* chooserOpacity_;
    QPropertyAnimation* chooserFade_;
};

// The sessions open in Capture One, and a row that leaves the workspace without one; choosing
// either collapses the chooser.
class SessionChooser final : public QWidget {
    Q_OBJECT

public:
    SessionChooser(DockViewModel& viewModel, std::function<void()> collapse,
                   std::function<void()> refresh, QWidget* parent = nullptr);

    void refresh();
    // The unassign row first, then one per open session.
    std::vector<QAbstractButton*> rows() const;
    IconButton& backButton() const { return *back_; }
    IconButton& refreshButton() const { return *refresh_; }
    bool showsNoSessionsNote() const;

private:
    DockViewModel& viewModel_;
    std::function<void()> collapse_;
    std::vector<CaptureOneSessionDescriptor> shownSessions_;
    IconButton* back_;
    IconButton* refresh_;
    QVBoxLayout* list_;
    QAbstractButton* unassignRow_;
    std::vector<QAbstractButton*> sessionRows_;
    QWidget* noSessions_;
};

}  // namespace lumora::ui
