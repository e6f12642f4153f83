#pragma once

#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class AddedFileFocus;
class HubCapsuleButton;
class HubCountBadge;
class ReferenceHubFileBrowser;

// The References tile's popover, 340 wide: the count, "Add from C1" (Capture One's selection
// exported into References), the reference files to select, open, remove and drag out, and
// "Clear References" while there are files. Created anew each time the tile presents it. After
// Add from C1 the keyboard is on the first file it brought.
class ReferenceHubReferencePopover final : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceHubReferencePopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    ReferenceHubFileBrowser& browser() const { return *browser_; }
    HubCountBadge& countBadge() const { return *countBadge_; }
    HubCapsuleButton& addFromCaptureOneButton() const { return *addButton_; }
    HubCapsuleButton& clearButton() const { return *clearButton_; }

private:
    void refresh();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    HubCountBadge* countBadge_;
    HubCapsuleButton* addButton_;
    ReferenceHubFileBrowser* browser_;
    HubCapsuleButton* clearButton_;
    AddedFileFocus* addedFileFocus_;
};

}  // namespace lumora::ui
