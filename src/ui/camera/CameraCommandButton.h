#pragma once

#include <QColor>
#include <QWidget>
#include <string>

class QAbstractButton;
class QLabel;

namespace lumora::ui {

class DockButton;
class FittedLabel;

// The face the camera settings region's Save and Lock buttons share: a symbol above a one-line
// title, centred on a dock button 46 high (at the strip's scale) that lights up in the accent
// with its glows. The widget keeps the dock button's glow margin around the surface.
class CameraCommandButton : public QWidget {
    Q_OBJECT

public:
    struct Look {
        double symbolSize = 11.5;
        double titleSize = 9.4;
        // The strip's titles grow with its typography; the sidebar's keep the system size.
        bool responsiveTitle = true;
        double titleMinimumScale = 0.78;
        double inset = 4;
        // Of the label; 0 for none.
        double minimumLabelWidth = 0;
    };

    static constexpr double surfaceHeight = 46;

    CameraCommandButton(const Look& look, const QString& title, QWidget* parent = nullptr);

    QAbstractButton& button() const;
    // Lit: filled and bordered in the accent, with its glow.
    void setLit(bool lit, const QColor& accent);
    bool isLit() const { return isLit_; }
    void setSymbol(const std::string& name, const QColor& colour);
    const std::string& symbol() const { return symbol_; }
    QString title() const;
    // The strip draws its row at `stripScale` (the sidebar at 1); the title also grows with the
    // strip's typography.
    void setScales(double stripScale, double typographyScale);
    double minimumSurfaceWidth() const;
    // Places the button so that its surface fills `surface` (in the parent's coordinates).
    void setSurfaceGeometry(const QRect& surface);

protected:
    DockButton& dockButton() const { return *button_; }
    // The symbol or the title's font changed.
    virtual void labelChanged() {}

private:
    void applyScales();
    void paintSymbol();

    Look look_;
    DockButton* button_;
    QLabel* symbolLabel_;
    FittedLabel* title_;
    std::string symbol_;
    QColor symbolColour_;
    bool isLit_ = false;
    double stripScale_ = 1;
    double typographyScale_ = 1;
};

}  // namespace lumora::ui
