#pragma once

#include <QWidget>
#include <functional>

#include "app/about/AboutPanel.h"

class QPushButton;

namespace lumora::ui {
class Popover;
}

namespace lumora {

// The About panel's content: the icon, name and tagline, version and build, the legal block,
// and the Credits and Close buttons. Credits opens a popover below its button; Return runs
// Close.
class LumoraAboutView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 560;
    static constexpr int height = 490;

    LumoraAboutView(const AboutPanelContent& content, std::function<void()> close,
                    QWidget* parent = nullptr);

    bool showingCredits() const { return showingCredits_; }
    void setShowingCredits(bool showing);
    QPushButton* creditsButton() const { return creditsButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    ui::Popover* creditsPopover() const { return creditsPopover_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> close_;
    bool showingCredits_ = false;
    QPushButton* creditsButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    ui::Popover* creditsPopover_ = nullptr;
};

}  // namespace lumora
