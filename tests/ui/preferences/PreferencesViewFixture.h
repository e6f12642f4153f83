/*
 * Builds preference views over the model of an opened workspace and keeps them alive for the
 * length of a test. Views and reading helpers go through model(), so they share one set of
 * settings and a change made in one view can reach the others. Single views come from shown(), the
 * whole window from content(), which is built once on first use.
 */
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "loginitem/LoginItemManager.h"
#include "support/FakeLoginItem.h"
#include "ui/kit/SettingsPickerOptionRow.h"
#include "ui/preferences/AppPreferencesView.h"
#include "ui/preferences/SettingDropdownView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {

// Preference views on a strip of the workspace fixture, shown on Qt's offscreen screen, with a
// login item whose status the test sets.
class PreferencesViewFixture : public WorkspaceFixture {
protected:
    DockViewModel& model() {
        if (viewModel_ == nullptr) {
            viewModel_ = &open();
        }
        return *viewModel_;
    }
    // A reference, so a test that compares before and after has to take its own copy first.
    const OrvoSettings& settings() { return model().settings().state().orvoSettings; }
    const std::string& status() { return model().state().statusMessage; }

    // The whole content, 720 x 600 like the window.
    ui::AppPreferencesView& content() {
        if (!content_) {
            content_ = std::make_unique<ui::AppPreferencesView>(model(), loginItems, [] {});
            content_->resize(720, 600);
            content_->show();
        }
        return *content_;
    }
    void showSection(AppPreferencesSection section) {
        content().sidebarRow(section)->click();
        runLoop.runUntilIdle();
    }

    // A view on its own, shown in a window of the preferences column's width.
    template <typename View, typename... Arguments>
    View& shown(Arguments&&... arguments) {
        auto host = std::make_unique<QWidget>();
        // The host comes last as the Qt parent and so owns the view; the returned reference holds
        // until hosts_ is destroyed with the fixture.
        auto* view = new View(std::forward<Arguments>(arguments)..., host.get());
        host->resize(480, 400);
        view->setGeometry(0, 0, 480, 400);
        host->show();
        hosts_.push_back(std::move(host));
        return *view;
    }
    ui::SettingDropdownView& dropdown(SettingDropdown which) {
        return shown<ui::SettingDropdownView>(model(), which);
    }

    template <typename Widget>
    std::vector<Widget*> all(QWidget& inside) {
        auto found = inside.findChildren<Widget*>();
        return {found.begin(), found.end()};
    }
    template <typename Widget>
    std::vector<Widget*> visible(QWidget& inside) {
        std::vector<Widget*> shown;
        for (auto* widget : all<Widget>(inside)) {
            // Asks for visibility relative to inside, so the answer doesn't depend on whether its
            // window is shown.
            if (widget->isVisibleTo(&inside)) {
                shown.push_back(widget);
            }
        }
        return shown;
    }

    platform::FakeLoginItem loginItem;
    LoginItemManager loginItems{loginItem};

private:
    DockViewModel* viewModel_ = nullptr;
    std::unique_ptr<ui::AppPreferencesView> content_;
    // Declared last, so these windows are destroyed first, before content_ and loginItems.
    std::vector<std::unique_ptr<QWidget>> hosts_;
};

}  // namespace lumora::testing
