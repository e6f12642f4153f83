#pragma once

#include <QRect>
#include <QWidget>
#include <optional>
#include <string>

#include "app/PreferencesWindowController.h"
#include "platform/qt/QtFocusReturn.h"

namespace lumora {

class LoginItemManager;

namespace platform {
class Defaults;
}

// The preferences window on Qt: "Lumora Preferences", 720 × 600 points at first (at least
// 640 × 460), centred, on the strip's dark colours. Closing it only hides it and hands the
// keyboard back to the window it opened from; with an autosave name its frame is kept in the
// defaults and given back when it is built again.
class QtPreferencesWindowController final : public PreferencesWindowController {
public:
    QtPreferencesWindowController(DockViewModel& viewModel, LoginItemManager& loginItems,
                                  platform::Defaults& defaults, std::string frameAutosaveName);
    ~QtPreferencesWindowController() override;

    bool hasWindow() const override { return window_ != nullptr; }
    bool isKeyWindow() const override;
    void showWindow() override;
    void orderOut() override;
    void close() override;

    QWidget* window() const { return window_; }

protected:
    void rebuildContent() override;

private:
    class Window;

    void saveFrame();
    void windowWillClose();

    LoginItemManager& loginItems_;
    platform::Defaults& defaults_;
    std::string frameAutosaveName_;
    QWidget* window_ = nullptr;
    // Where the keyboard was as the window opened, for it to go back there as it closes.
    platform::QtFocusReturn focusReturn_;
    // Where the window was when it last closed, used at its first showing when still on a
    // screen; none once it has shown.
    std::optional<QRect> savedPlace_;
    bool hasShown_ = false;
};

}  // namespace lumora
