#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAbstractButton;

namespace lumora::ui {

// Fine and coarse spacing of a focus bracket: the focus step each stands for.
enum class FocusBracketSpacing { fine = 1, coarse = 3 };

// The case of a step; none for 2, 4 or anything else.
std::optional<FocusBracketSpacing> focusBracketSpacing(int step);
QString focusBracketSpacingLabel(FocusBracketSpacing spacing);
QString focusBracketSpacingHelp(FocusBracketSpacing spacing);

// The "Fine" / "Coarse" switch of the focus popover: it sets the step to 1 or 3 and lights the
// segment of the current step, none at 2 or 4.
class FocusBracketSpacingControl final : public QWidget {
    Q_OBJECT

public:
    FocusBracketSpacingControl(std::function<void(int)> setStep, int minimumHeight,
                               QWidget* parent = nullptr);

    void setState(int step, const QColor& accent);
    QAbstractButton* segment(FocusBracketSpacing spacing) const;
    // The lit segment.
    std::optional<FocusBracketSpacing> selected() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QAbstractButton*, 2> segments_{};
};

}  // namespace lumora::ui
