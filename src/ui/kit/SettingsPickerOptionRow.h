#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

namespace lumora::ui {

// One option of a picker: a check mark when selected and an empty circle otherwise, an optional
// colour swatch and the title; the selected row sits on a faint rounded background. A click runs
// the action.
class SettingsPickerOptionRow final : public QAbstractButton {
    Q_OBJECT

public:
    SettingsPickerOptionRow(const QString& title, bool selected, std::optional<QColor> colour,
                            std::function<void()> action, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    std::optional<QColor> colour_;
};

}  // namespace lumora::ui
