#pragma once

#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class HubCountBadge;
class ReferenceHubFileBrowser;

// The Shot List tile's popover, 310 wide: "Add...", the count and the shot-list files to select,
// open and remove. They cannot be dragged out and there is no clear. The sidebar opens it too.
class ReferenceHubShotListPopover final : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceHubShotListPopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    ReferenceHubFileBrowser& browser() const { return *browser_; }
    HubCountBadge& countBadge() const { return *countBadge_; }

private:
    void refresh();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    HubCountBadge* countBadge_;
    ReferenceHubFileBrowser* browser_;
};

}  // namespace lumora::ui
