#pragma once

#include <QWidget>
#include <functional>

#include "platform/Observable.h"

class QCheckBox;
class QLabel;

namespace lumora {

class DockViewModel;
class LoginItemManager;

// The login item's row: its switch, its status and the last failure; follows the manager.
class LoginItemSettingsRow final : public QWidget {
public:
    LoginItemSettingsRow(LoginItemManager& manager, QWidget* parent = nullptr);

private:
    void refresh();

    LoginItemManager& manager_;
    QCheckBox* toggle_;
    QLabel* status_;
    QLabel* error_;
    platform::Observable::Subscription subscription_;
};

// Stands in for the preferences views, which come later: names the strip whose settings the
// window shows, and holds the login item's row.
class AppPreferencesView final : public QWidget {
public:
    AppPreferencesView(DockViewModel& viewModel, LoginItemManager& loginItems,
                       std::function<void()> dismiss, QWidget* parent = nullptr);
};

}  // namespace lumora
