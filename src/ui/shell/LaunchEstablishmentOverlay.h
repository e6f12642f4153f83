#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace lumora::ui {

class LaunchProgressBar;

// Covers the strip while the launch sequence runs: the application icon, "ESTABLISHING", the
// current step, a progress bar and the percentage; in one row on a strip, stacked on a sidebar.
// It takes every click, so nothing beneath it can be used meanwhile.
class LaunchEstablishmentOverlay final : public QWidget {
    Q_OBJECT

public:
    explicit LaunchEstablishmentOverlay(QWidget* parent = nullptr);

    void setVertical(bool isVertical);
    void setProgress(double progress);
    void setMessage(const QString& message);
    void setAccent(const QColor& accent);

    bool isVertical() const { return isVertical_; }
    QString percentText() const;
    QString messageText() const;
    LaunchProgressBar* progressBar() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The drawn panel inside the widget: inset on a sidebar, full width on a strip.
    QRect panelRect() const;
    void applyArrangement();
    void layoutContent();
    void updateAccessibility();

    bool isVertical_ = false;
    double progress_ = 0;
    QString message_;
    QColor accent_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* messageLabel_;
    QLabel* percent_;
    LaunchProgressBar* bar_;
};

}  // namespace lumora::ui
