#pragma once

#include <QWidget>

namespace lumora::ui {

// The separator between two regions of the horizontal strip: 1 wide, always 50 high (times the
// strip's drawing scale; the shell places it).
class DockDivider final : public QWidget {
    Q_OBJECT

public:
    explicit DockDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The separator between two regions of the upright sidebar: 1 high, as wide as its parent gives.
class SideDockDivider final : public QWidget {
    Q_OBJECT

public:
    explicit SideDockDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lumora::ui
