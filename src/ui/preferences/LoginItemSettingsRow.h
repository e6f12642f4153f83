#pragma once

#include <QAbstractButton>

#include "platform/Observable.h"
#include "ui/preferences/PreferenceRowSurface.h"

class QLabel;

namespace lumora {
class LoginItemManager;
}

namespace lumora::ui {

class ToggleSwitch;

// The preferences' login item row: the switch "Launch Helper at Login" (on while enabled or
// waiting for approval), the status in words or the last failure in red, and "Open Login Items"
// while the desktop waits for the user's approval. It follows the manager, and asks it to read
// the status again each time it comes on screen.
class LoginItemSettingsRow final : public PreferenceRowFrame {
    Q_OBJECT

public:
    explicit LoginItemSettingsRow(LoginItemManager& manager, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return toggle_; }
    QLabel* statusLabel() const { return status_; }
    bool showsError() const { return showsError_; }
    QAbstractButton* openLoginItemsButton() const { return openLoginItems_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    LoginItemManager& manager_;
    ToggleSwitch* toggle_;
    QLabel* status_;
    bool showsError_ = false;
    QAbstractButton* openLoginItems_;
    platform::Observable::Subscription subscription_;
};

}  // namespace lumora::ui
