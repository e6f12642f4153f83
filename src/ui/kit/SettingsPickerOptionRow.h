#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

namespace lumora::ui {

// One option of a picker, 30 high: a check mark when selected and an empty circle otherwise in
// a 14-wide column, an optional colour swatch and the title on one line; the selected row sits
// on a faint rounded background. A click anywhere in the row runs the action.
class SettingsPickerOptionRow final : public QAbstractButton {
    Q_OBJECT

public:
    SettingsPickerOptionRow(const QString& title, bool selected, std::optional<QColor> colour,
                            std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    const std::optional<QColor>& colour() const { return colour_; }
    // The whole row is drawn at this opacity (a disabled choice is dimmed by its list).
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }
    // Where the title starts.
    int titleX() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    std::optional<QColor> colour_;
    double opacity_ = 1;
};

}  // namespace lumora::ui
