#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/welcome/WelcomeExperience.h"
#include "app/welcome/WelcomeWindow.h"

namespace lumora {

class WelcomeExperienceView;

// The guide's top-level window. A close request (its close button, the Close command) goes to
// the controller, which finishes the guide and closes the window itself; the window never
// closes on the request alone.
class WelcomeWindowWidget final : public QWidget {
    Q_OBJECT

public:
    WelcomeWindowWidget(std::unique_ptr<WelcomeExperience> guide,
                        std::function<bool()> windowShouldClose);

    WelcomeExperienceView* view() const { return view_; }
    // Closes without asking the controller.
    void closeFromController();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WelcomeExperienceView* view_ = nullptr;
    std::function<bool()> windowShouldClose_;
    bool closingFromController_ = false;
};

// The window as the controller drives it.
class QtWelcomeWindow final : public WelcomeWindow {
public:
    QtWelcomeWindow(std::unique_ptr<WelcomeExperience> guide,
                    std::function<bool()> windowShouldClose);
    // The widget goes once control is back in the event loop: it may be dropped from inside
    // one of its own buttons.
    ~QtWelcomeWindow() override;

    void show() override;
    void orderOut() override;
    void close() override;

    WelcomeWindowWidget* widget() const { return widget_; }

private:
    QPointer<WelcomeWindowWidget> widget_;
};

}  // namespace lumora
