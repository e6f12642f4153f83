#pragma once

#include <QWidget>

namespace lumora::ui {

class FittedLabel;

// A region of the strip: its caption in capitals above its content, 5 apart, 8 in from both
// sides, taking all the height its parent offers with the two centred vertically; all of it
// drawn at the strip's scale.
class DockRegion final : public QWidget {
    Q_OBJECT

public:
    DockRegion(const QString& label, QWidget* content, QWidget* parent = nullptr);

    void setScales(double stripScale, double typographyScale);
    QWidget* content() const { return content_; }
    const FittedLabel& caption() const { return *caption_; }

private:
    FittedLabel* caption_;
    QWidget* content_;
    double stripScale_ = 0;
    double typographyScale_ = 0;
};

}  // namespace lumora::ui
