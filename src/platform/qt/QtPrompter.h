#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Prompter.h"

namespace lumora::platform {

// Alerts as application-modal Qt dialogs: the message in bold, the informative text below it,
// the accessory (text field, label or pop-up list) under that and the buttons in their order,
// the first one the default.
//
// A presented alert opens window-modal on a visible `QtAlertWindow`, else application-modal;
// it never runs a nested event loop.
class QtPrompter final : public Prompter {
public:
    AlertResponse runModal(const Alert& alert) override;
    DismissAlert present(const Alert& alert, std::weak_ptr<const AlertWindow> window,
                         std::function<void(AlertResponse)> answered) override;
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
