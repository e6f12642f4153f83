#pragma once

#include <QAbstractButton>

#include "ui/ThemePalette.h"

namespace lumora {

// The guide's three button looks: the accent-filled primary button, the quiet secondary one
// (Back) and the bare text button (Skip Guide). None animates its changes.
class WelcomeButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { primary, secondary, text };

    WelcomeButton(Look look, const QString& title, const SrgbColor& accent,
                  QWidget* parent = nullptr);

    Look look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    double horizontalPadding() const;

    Look look_;
    SrgbColor accent_;
};

}  // namespace lumora
