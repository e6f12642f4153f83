#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/about/AboutPanel.h"

namespace lumora {

class LumoraAboutView;

// The About panel as a fixed-size utility window; its title-bar close only hides it.
class QtAboutPanel final : public AboutPanel {
public:
    QtAboutPanel(const AboutPanelContent& content, std::function<void()> close);
    // The window goes once control is back in the event loop: the panel may be dropped from
    // inside its own Close button.
    ~QtAboutPanel() override;

    void makeKeyAndOrderFront() override;
    void orderOut() override;
    void close() override;

    QWidget* window() const { return window_; }
    LumoraAboutView* view() const { return view_; }

private:
    QPointer<QWidget> window_;
    LumoraAboutView* view_ = nullptr;
};

}  // namespace lumora
