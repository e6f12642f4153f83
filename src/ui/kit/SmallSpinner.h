#pragma once

#include <QWidget>

class QVariantAnimation;

namespace lumora::ui {

// The small indeterminate spinner shown in place of a refresh symbol while work runs: spokes
// of fading white turning in a 9 x 9 frame. It turns only while it is shown.
class SmallSpinner final : public QWidget {
    Q_OBJECT

public:
    explicit SmallSpinner(QWidget* parent = nullptr);

    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_;
    int leadingSpoke_ = 0;
};

}  // namespace lumora::ui
