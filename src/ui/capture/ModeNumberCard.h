#pragma once

#include <QWidget>
#include <functional>

#include "ui/capture/CaptureModeViewTexts.h"

class QAbstractButton;
class QLabel;

namespace lumora::ui {

class ModeStepperButton;

// A capture-mode card with a number and its up and down steps. A disabled card is drawn at
// 0.45 and only its steps stop reacting.
class ModeNumberCard : public QWidget {
    Q_OBJECT

public:
    ModeNumberCard(const QString& title, std::function<void()> increment,
                   std::function<void()> decrement, QWidget* parent = nullptr);

    void setValue(const ModeNumberCardValue& value);
    const ModeNumberCardValue& value() const { return value_; }

    QLabel* caption() const { return caption_; }
    QLabel* valueLabel() const { return valueLabel_; }
    ModeStepperButton* incrementButton() const { return increment_; }
    ModeStepperButton* decrementButton() const { return decrement_; }
    double cardOpacity() const { return value_.isEnabled ? 1 : 0.45; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModeNumberCardValue value_;
    QLabel* caption_ = nullptr;
    QLabel* valueLabel_;
    ModeStepperButton* increment_;
    ModeStepperButton* decrement_;
};

// The focus step's card: a number card titled "Focus Step" that shows a "2x" switch in its top
// trailing corner while, and only while, the step reads exactly "2".
class FocusStepNumberCard final : public ModeNumberCard {
    Q_OBJECT

public:
    FocusStepNumberCard(std::function<void()> increment, std::function<void()> decrement,
                        std::function<void(bool)> setDoubleTap, QWidget* parent = nullptr);

    void setState(const ModeNumberCardValue& value, bool doubleTapEnabled, const QColor& accent);

    QAbstractButton* doubleTapSwitch() const { return doubleTap_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSwitch();

    QAbstractButton* doubleTap_;
};

}  // namespace lumora::ui
