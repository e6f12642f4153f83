#pragma once

#include <QWidget>

namespace lumora::ui {

// The place of one region of the strip or sidebar (Set, camera, camera settings, utility panel,
// session): it keeps the size the shell gives it and the values the region is built with, and
// holds the region's own view once there is one. Empty, it draws a quiet control surface.
class StripRegionPlace final : public QWidget {
    Q_OBJECT

public:
    StripRegionPlace(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // The strip's drawing scale and text scale, for the region's contents.
    void setScales(double stripScale, double typographyScale);
    double stripScale() const { return stripScale_; }
    double typographyScale() const { return typographyScale_; }
    // The region's own view, filling the place; the place then draws nothing itself. A view set
    // before is deleted; none empties the place.
    void setView(QWidget* view);
    QWidget* view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    QWidget* view_ = nullptr;
};

}  // namespace lumora::ui
