#pragma once

#include <QWidget>

namespace lumora::ui {

class FittedLabel;

// A region of the strip: its caption in capitals above its content, 5 apart, 8 in from both
// sides, taking all the height its parent offers with the two centred vertically.
class DockRegion final : public QWidget {
    Q_OBJECT

public:
    DockRegion(const QString& label, QWidget* content, QWidget* parent = nullptr);

    void setTypographyScale(double typographyScale);
    QWidget* content() const { return content_; }
    const FittedLabel& caption() const { return *caption_; }

private:
    FittedLabel* caption_;
    QWidget* content_;
};

}  // namespace lumora::ui
