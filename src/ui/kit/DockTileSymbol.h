#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QWidget>
#include <string>

class QPainter;

namespace lumora::ui {

// The drawn AirDrop glyph: its four open rings stroked 1.15 wide with round caps and joins,
// and a filled dot 2.4 across, centred in the square that fits the frame.
void paintAirDropGlyph(QPainter& painter, const QRectF& frame, const QColor& colour);

// A tile's glyph, centred in `frame`: the drawn AirDrop glyph in a `size` square when the name
// is "airdrop", else the catalogue's symbol at `size`. The catalogue draws one weight, so
// `weight` only thickens the symbol from Bold up.
void paintDockTileSymbol(QPainter& painter, const QRectF& frame, const std::string& systemImage,
                         double size, QFont::Weight weight, const QColor& colour);

// The glyph of the strip's action tiles as a widget (the hub tiles paint it in place).
class DockTileSymbol final : public QWidget {
    Q_OBJECT

public:
    DockTileSymbol(std::string systemImage, double size, QFont::Weight weight, QColor colour,
                   QWidget* parent = nullptr);

    void setSystemImage(const std::string& systemImage);
    void setColour(const QColor& colour);
    const std::string& systemImage() const { return systemImage_; }
    QColor colour() const { return colour_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string systemImage_;
    double size_;
    QFont::Weight weight_;
    QColor colour_;
};

}  // namespace lumora::ui
