#pragma once

#include <QColor>
#include <QWidget>

namespace lumora::ui {

// "Session Size" and the size in gigabytes on a faint capsule, with the accent's drive symbol.
// Drawn at `opacity`, it keeps its place in the row when invisible.
class SessionTotalSizeBadge final : public QWidget {
    Q_OBJECT

public:
    explicit SessionTotalSizeBadge(QWidget* parent = nullptr);

    void setContent(const QString& value, const QColor& accent, double opacity);
    void setScales(double stripScale, double typographyScale);
    QString value() const { return value_; }
    double opacity() const { return opacity_; }

    QSize sizeHint() const override;
    // Without the caption, with the size whole: the least the badge is given while the row's
    // refresh button can still give way.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;
    QFont valueFont() const;

    QString value_;
    QColor accent_ = Qt::white;
    double opacity_ = 1;
    double stripScale_ = 1;
    double typographyScale_ = 1;
};

}  // namespace lumora::ui
