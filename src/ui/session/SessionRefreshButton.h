#pragma once

#include <QAbstractButton>
#include <QColor>

namespace lumora::ui {

class SmallSpinner;

// "Refresh" for the folder counts: the accent's arrow, or the small spinner while a refresh
// runs, when it is disabled and dimmed to 0.72. Drawn at `opacity`, it keeps its place.
class SessionRefreshButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit SessionRefreshButton(QWidget* parent = nullptr);

    void setState(bool isRefreshing, const QColor& accent, double opacity);
    void setScales(double stripScale);
    bool showsSpinner() const;
    double opacity() const { return opacity_; }

    QSize sizeHint() const override;
    // The arrow alone: the label shrinks and then is cut to give the row's size badge room.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont labelFont() const;

    SmallSpinner* spinner_;
    bool isRefreshing_ = false;
    // Pressed from the keyboard: a reader hears the refresh begin and end.
    bool saysRefresh_ = false;
    QColor accent_ = Qt::white;
    double opacity_ = 1;
    double stripScale_ = 1;
};

}  // namespace lumora::ui
