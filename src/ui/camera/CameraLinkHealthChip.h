#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace lumora::ui {

// A capsule naming one side of the link (cable, speed, tether state), 16 high, with an optional
// coloured dot before its title.
class CameraLinkHealthChip final : public QWidget {
    Q_OBJECT

public:
    CameraLinkHealthChip(const QString& title, const QColor& foreground, const QColor& background,
                         std::optional<QColor> dot, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QColor foreground_;
    QColor background_;
    std::optional<QColor> dot_;
};

// A capsule with a small upper-case label and a value ("DROPS 0").
class CameraLinkMetricPill final : public QWidget {
    Q_OBJECT

public:
    CameraLinkMetricPill(const QString& label, const QString& value, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return value_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QString value_;
};

}  // namespace lumora::ui
