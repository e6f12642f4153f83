#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace lumora::ui {

// The small square button with a three-line symbol that opens a utility panel's menu or
// popover: 22 x 16 compact, 26 x 22 regular. Its caller says whether it is active (a faint
// highlight behind the icon) and what a click does.
class UtilityPanelHamburgerButton final : public QAbstractButton {
    Q_OBJECT

public:
    UtilityPanelHamburgerButton(const QColor& accent, bool compact, const QString& helpText,
                                std::function<void()> action, QWidget* parent = nullptr);

    void setActive(bool isActive);
    bool isActive() const { return isActive_; }
    void setAccent(const QColor& accent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
    bool compact_;
    bool isActive_ = false;
};

}  // namespace lumora::ui
