#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

namespace lumora::ui {

// A small switch: a capsule in the tint (the palette's highlight unless one is set) with the
// knob at the trailing end when on, a faint grey one with the knob at the leading end when off. It
// shows the value it is given; a click asks for the other value through `requestChange`, and the
// owner decides what it shows next. Assistive technologies read it as a checkable button, checked
// while on.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(std::function<void(bool)> requestChange, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return isChecked(); }
    void setTint(const QColor& tint);
    QColor tint() const;

    QSize sizeHint() const override { return {30, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click leaves the value to the owner.
    void nextCheckState() override {}

private:
    std::optional<QColor> tint_;
};

}  // namespace lumora::ui
