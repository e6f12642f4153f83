#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace lumora::ui {

class DockButton;

// The foot of each capture-mode popover: Cancel and the start button at the trailing end. A
// disabled start button is dimmed and ignores clicks; Cancel always works.
class ModeActionRow final : public QWidget {
    Q_OBJECT

public:
    ModeActionRow(std::function<void()> cancel, std::function<void()> start,
                  QWidget* parent = nullptr);

    void setStartTitle(const QString& title);
    void setStartDisabled(bool disabled);
    void setAccent(const QColor& accent);

    DockButton* cancelButton() const { return cancel_; }
    DockButton* startButton() const { return start_; }
    double startOpacity() const;

private:
    DockButton* cancel_;
    DockButton* start_;
};

}  // namespace lumora::ui
