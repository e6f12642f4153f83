#pragma once

#include <QWidget>

class QVariantAnimation;

namespace lumora::ui {

// The open/closed mark of a dropdown: a chevron pointing down, white at 48 %, turned half a
// circle while expanded; the turn eases in and out over 0.16 s.
class SettingsChevron final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsChevron(QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    // Degrees turned now, mid-turn included.
    double rotation() const { return rotation_; }

    QSize sizeHint() const override { return {12, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool expanded_ = false;
    double rotation_ = 0;
    QVariantAnimation* turn_;
};

}  // namespace lumora::ui
