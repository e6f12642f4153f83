#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace lumora::ui {

// A 7-point capsule: a faint track and an accent fill that slides to each new progress.
class LaunchProgressBar final : public QWidget {
    Q_OBJECT

public:
    explicit LaunchProgressBar(QWidget* parent = nullptr);

    void setProgress(double progress);
    void setAccent(const QColor& accent);
    // The fill's width for the progress it is heading to.
    double targetFillWidth() const;

    QSize sizeHint() const override { return {200, 7}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
    double shownFraction_ = 0;
    QColor accent_;
    QVariantAnimation animation_;
};

}  // namespace lumora::ui
