#pragma once

#include <QColor>
#include <QMargins>
#include <QRectF>
#include <QWidget>

class QPainter;

// The look every preference row shares: its content 7 in from the top and bottom and 10 from
// the sides, on a rounded rectangle of radius 9 filled with white at 5.5 % under a 1-point
// border, white at 9 % unless the row names another colour.
namespace lumora::ui {

inline constexpr QMargins preferenceRowPadding{10, 7, 10, 7};

QColor defaultPreferenceRowBorder();

void paintPreferenceRowSurface(QPainter& painter, const QRectF& rect, const QColor& border);

// A plain (not clickable) preference row.
class PreferenceRowFrame : public QWidget {
    Q_OBJECT

public:
    explicit PreferenceRowFrame(QWidget* parent = nullptr);

    void setBorderColour(const QColor& colour);
    const QColor& borderColour() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_;
};

}  // namespace lumora::ui
