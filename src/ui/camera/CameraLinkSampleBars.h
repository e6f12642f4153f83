#pragma once

#include <QWidget>
#include <vector>

#include "model/CameraConnectionHealth.h"
#include "ui/camera/LinkHealth.h"

namespace lumora::ui {

// The stability chart: a caption over one bar per recent link sample, coloured by its quality,
// with grey stubs where there is no sample yet.
class CameraLinkSampleBars final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* caption = "STABILITY \u00B7 LAST 3 MIN";

    explicit CameraLinkSampleBars(QWidget* parent = nullptr);

    void setHealth(const CameraConnectionHealth& health);
    const std::vector<LinkSampleBar>& bars() const { return bars_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LinkSampleBar> bars_;
};

}  // namespace lumora::ui
