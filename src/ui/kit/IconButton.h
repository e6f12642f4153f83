#pragma once

#include <QAbstractButton>
#include <QColor>
#include <string>

namespace lumora::ui {

// A plain button showing one symbol centred in its frame, optionally on a faint circle (the
// popovers' refresh and back buttons); dimmed to `disabledOpacity` while disabled.
class IconButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        std::string symbol;
        double symbolSize = 10;
        QColor colour = Qt::white;
        QSize frame = {27, 27};
        // White at this opacity filled into a circle behind the symbol; none at 0.
        double circleOpacity = 0;
        double disabledOpacity = 1;
    };

    explicit IconButton(Look look, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    void setRotation(double degrees);
    const Look& look() const { return look_; }

    QSize sizeHint() const override { return look_.frame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    double rotation_ = 0;
};

}  // namespace lumora::ui
