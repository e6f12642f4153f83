#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "ui/kit/ToggleSwitch.h"

class QLabel;

namespace lumora::ui {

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

    ToggleSwitch* toggle() const { return switch_; }
    QLabel* symbol() const { return symbol_; }
    QLabel* title() const { return title_; }
    double rowOpacity() const { return disabled_ ? 0.55 : 1; }

private:
    void applyColours();

    std::optional<std::string> systemImage_;
    bool disabled_ = false;
    QLabel* symbol_ = nullptr;
    QLabel* title_;
    ToggleSwitch* switch_;
};

}  // namespace lumora::ui
