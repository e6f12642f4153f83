#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumora {

class DockViewModel;

// The window that hosts the preferences view for one strip's view model. Created once and kept
// for the life of the application: closing the window only orders it out. The Qt layer draws
// it; tests use a double.
class PreferencesWindowController {
public:
    static constexpr const char* frameAutosaveName = "LumoraPreferencesFrame";

    explicit PreferencesWindowController(DockViewModel& viewModel) : viewModel_(&viewModel) {}
    virtual ~PreferencesWindowController() = default;
    PreferencesWindowController(const PreferencesWindowController&) = delete;
    PreferencesWindowController& operator=(const PreferencesWindowController&) = delete;

    DockViewModel& viewModel() const { return *viewModel_; }
    // Shows another strip's settings in the same window, which keeps its frame.
    void switchViewModel(DockViewModel& viewModel) {
        viewModel_ = &viewModel;
        if (hasWindow()) {
            rebuildContent();
        }
    }

    // Run when the window closes.
    std::function<void()> onClose;

    virtual bool hasWindow() const = 0;
    // The window has the keyboard.
    virtual bool isKeyWindow() const = 0;
    // Shows the window, makes it key and brings it to the front.
    virtual void showWindow() = 0;
    virtual void orderOut() = 0;
    virtual void close() = 0;

protected:
    // A new preferences view for the current view model.
    virtual void rebuildContent() = 0;

private:
    DockViewModel* viewModel_;
};

using PreferencesWindowFactory =
    std::function<std::unique_ptr<PreferencesWindowController>(DockViewModel&, const std::string&)>;

}  // namespace lumora
