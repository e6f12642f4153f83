#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace lumora::ui {

// The small switch of a toggle row: a capsule that shows the value it is given and asks for the
// other one when clicked; the owner decides and shows the result.
class ModeSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ModeSwitch(std::function<void(bool)> setOn, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }

    QSize sizeHint() const override { return {30, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
};

// A labelled switch row of the capture-mode cards: an optional symbol, the title on up to two
// lines and the switch at the trailing end; a disabled row keeps showing its value, ignores
// clicks and is dimmed as a whole.
class ModeToggleRow final : public QWidget {
    Q_OBJECT

public:
    ModeToggleRow(const QString& title, std::optional<std::string> systemImage,
                  std::function<void(bool)> setOn, QWidget* parent = nullptr);

    void setOn(bool on);
    void setRowDisabled(bool disabled);
    bool isRowDisabled() const { return disabled_; }

    ModeSwitch* toggle() const { return switch_; }
    QLabel* symbol() const { return symbol_; }
    QLabel* title() const { return title_; }
    double rowOpacity() const { return disabled_ ? 0.55 : 1; }

private:
    void applyColours();

    std::optional<std::string> systemImage_;
    bool disabled_ = false;
    QLabel* symbol_ = nullptr;
    QLabel* title_;
    ModeSwitch* switch_;
};

}  // namespace lumora::ui
