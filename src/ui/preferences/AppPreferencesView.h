#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Observable.h"
#include "ui/preferences/PreferencesSections.h"

class QLabel;
class QScrollArea;

namespace lumora {
class DockViewModel;
class LoginItemManager;
}  // namespace lumora

namespace lumora::ui {

class PreferencesStorageLine;
class SettingsGroup;

// The whole content of the preferences window: the sidebar of the five sections, and the
// chosen section's heading and setting groups in a scroll area over the storage folder's path.
// Every control writes through to the strip's view model at once; there is nothing to apply.
// A new content starts on General; choosing another section builds its page afresh, scrolled to
// the top, and drops the previous page with whatever was open in it.
class AppPreferencesView final : public QWidget {
    Q_OBJECT

public:
    // `dismiss` closes the window; Escape calls it.
    AppPreferencesView(DockViewModel& viewModel, LoginItemManager& loginItems,
                       std::function<void()> dismiss, QWidget* parent = nullptr);

    AppPreferencesSection section() const { return section_; }
    DockViewModel& viewModel() const { return viewModel_; }
    QAbstractButton* sidebarRow(AppPreferencesSection section) const;
    QLabel* pageTitle() const { return pageTitle_; }
    QLabel* pageSubtitle() const { return pageSubtitle_; }
    QScrollArea* scrollArea() const { return scrollArea_; }
    // The current page's groups, in order.
    const std::vector<SettingsGroup*>& groups() const { return groups_; }
    PreferencesStorageLine* storageLine() const { return storageLine_; }
    // The accent of the stored theme, which everything inside is tinted with.
    const QColor& accent() const { return accent_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSection(AppPreferencesSection section);
    QWidget* makeRow(PreferencesRow row, QWidget* parent);
    QWidget* makeSetActions(QWidget* parent);
    void refreshAccent();

    DockViewModel& viewModel_;
    LoginItemManager& loginItems_;
    std::function<void()> dismiss_;
    AppPreferencesSection section_ = AppPreferencesSection::general;
    QColor accent_;
    std::vector<QAbstractButton*> sidebarRows_;
    QWidget* pageColumn_;
    QLabel* pageTitle_;
    QLabel* pageSubtitle_;
    QScrollArea* scrollArea_ = nullptr;
    std::vector<SettingsGroup*> groups_;
    PreferencesStorageLine* storageLine_;
    platform::Observable::Subscription subscription_;
};

}  // namespace lumora::ui
