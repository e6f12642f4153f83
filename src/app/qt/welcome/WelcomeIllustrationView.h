#pragma once

#include <QWidget>

#include "app/welcome/WelcomeIllustration.h"
#include "ui/ThemePalette.h"

namespace lumora {

// A page's illustration panel: a tinted card with a soft glow, the head (the application's icon
// or the page's symbol) and a small mock of the strip, all painted. The widget reaches beyond
// the card above and below, so that content taller than a low card stays whole and centred on
// it.
class WelcomeIllustrationView final : public QWidget {
    Q_OBJECT

public:
    WelcomeIllustrationView(WelcomeIllustration illustration, const SrgbColor& accent,
                            QWidget* parent = nullptr);

    const WelcomeIllustration& illustration() const { return illustration_; }
    // Places the card (in the parent's coordinates); the widget grows around it.
    void setCardGeometry(const QRect& card);
    // The card's rectangle within the widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double headHeight() const;
    double mockHeight() const;
    double contentHeight() const;
    void paintCard(QPainter& painter, const QRectF& card) const;
    void paintHead(QPainter& painter, const QRectF& area) const;
    void paintMock(QPainter& painter, const QRectF& area) const;
    void paintTiles(QPainter& painter, const QRectF& area) const;
    void paintFolderRows(QPainter& painter, const QRectF& area) const;
    void paintDevices(QPainter& painter, const QRectF& area) const;
    void paintCapsules(QPainter& painter, const QRectF& area) const;
    void paintMotto(QPainter& painter, const QRectF& area) const;

    WelcomeIllustration illustration_;
    SrgbColor accent_;
    int overflow_ = 0;
    int cardHeight_ = 0;
};

}  // namespace lumora
