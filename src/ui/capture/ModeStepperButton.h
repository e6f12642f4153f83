#pragma once

#include <QAbstractButton>
#include <functional>
#include <string>

namespace lumora::ui {

// A card's up or down step: the symbol, 9 bold, white, centred in a 30 x 22 area that reacts as
// a whole; dimmed to 0.35 and inert while disabled.
class ModeStepperButton final : public QAbstractButton {
    Q_OBJECT

public:
    ModeStepperButton(std::string systemName, std::function<void()> action,
                      QWidget* parent = nullptr);

    const std::string& systemName() const { return systemName_; }
    double drawnOpacity() const { return isEnabled() ? 1 : 0.35; }

    QSize sizeHint() const override { return {30, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string systemName_;
};

}  // namespace lumora::ui
