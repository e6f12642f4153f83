#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/Prompter.h"
#include "platform/qt/QtFocusReturn.h"

namespace lumora::platform {

// Alerts as application-modal Qt dialogs: the message in bold, the informative text below it,
// the accessory (text field, label or pop-up list) under that and the buttons in their order,
// the first one the default.
//
// A presented alert opens window-modal on a visible `QtAlertWindow`, else application-modal;
// it never runs a nested event loop.
//
// However an alert is answered, the keyboard goes back to the window that asked, on the control
// that had it or the nearest one. An alert asked while another is open, or as one just closed
// (Save & Quit's name box after the quit question, the overwrite question after the name box),
// belongs to the same run: the keyboard goes back once the last of the run closes, to where it
// was before the first opened, not to the closed alert the second was asked from.
class QtPrompter final : public Prompter {
public:
    AlertResponse runModal(const Alert& alert) override;
    DismissAlert present(const Alert& alert, std::weak_ptr<const AlertWindow> window,
                         std::function<void(AlertResponse)> answered) override;

private:
    // The run of alerts now showing; the event loop's calls hold it weakly.
    struct AlertRun {
        QtFocusReturn asker;
        int shownAlerts = 0;
        // A closed alert's hand-back waits for the next turn of the event loop; an alert asked
        // before then is part of the same run.
        bool handBackPending = false;
    };

    void alertOpening(QWidget* asker);
    static void alertClosed(const std::weak_ptr<AlertRun>& run);

    std::shared_ptr<AlertRun> run_ = std::make_shared<AlertRun>();
};

// A Qt window that alerts can be attached to; it forgets the widget once the widget is gone.
class QtAlertWindow final : public AlertWindow {
public:
    explicit QtAlertWindow(QWidget* widget);
    bool isVisible() const override;
    QWidget* widget() const;

private:
    QPointer<QWidget> widget_;
};

}  // namespace lumora::platform
