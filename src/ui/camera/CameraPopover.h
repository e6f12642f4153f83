#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "model/CameraConnectionHealth.h"
#include "ui/camera/CameraPopoverTexts.h"
#include "ui/kit/OnScreenRefresh.h"

class QLabel;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CameraLinkHealthStrip;

// The camera assignment popover's content: the strip's assigned camera (in Vura Zezarud every
// workspace's) with its link health, and the detected cameras no slot holds. Its rows assign,
// clear or move a camera through the camera controller; the lists follow each change while it
// stays open.
class CameraPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 300;

    explicit CameraPopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    // Rebuilds the lists from the view model.
    void refresh();

signals:
    // The lists changed their size.
    void contentResized();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows a new link health on the rows already there.
    void showHealth(const CameraConnectionHealth& health);

    DockViewModel& viewModel_;
    QVBoxLayout* assignedList_;
    QLabel* sectionTitle_;
    QVBoxLayout* unassignedList_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    struct ShownLists {
        CameraPopoverContent content;
        std::optional<CameraConnectionHealth> health;
    };
    std::optional<ShownLists> shown_;
    // The row of the strip's own camera, named with its link health, and the health under it.
    QPointer<QWidget> healthRow_;
    std::string healthRowTitle_;
    QPointer<CameraLinkHealthStrip> healthStrip_;
};

}  // namespace lumora::ui
