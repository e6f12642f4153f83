#pragma once

#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class HubCapsuleButton;
class HubCountBadge;
class Popover;
class ReferenceHubFileBrowser;

// The Call Sheet tile's popover, 310 wide: "Add...", the call-sheet files, Analyze (parse them, or
// show the contacts found) and Clear while there are files, and the count. Each time it appears
// with files but no contacts and no analysis running, it starts the analysis. The sidebar shows it
// for its own call-sheet tile too.
class ReferenceHubCallSheetPopover final : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceHubCallSheetPopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    bool isShowingAnalysis() const { return isShowingAnalysis_; }
    ReferenceHubFileBrowser& browser() const { return *browser_; }
    HubCountBadge& countBadge() const { return *countBadge_; }
    HubCapsuleButton& analyzeButton() const { return *analyzeButton_; }
    HubCapsuleButton& clearButton() const { return *clearButton_; }
    Popover& analysisPopover() const { return *analysisPopover_; }
    // The buttons' row, shown only while there are files.
    QWidget& buttonRow() const { return *buttonRow_; }

    void analyze();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void setShowingAnalysis(bool showing);

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool isShowingAnalysis_ = false;
    HubCountBadge* countBadge_;
    QWidget* buttonRow_;
    HubCapsuleButton* analyzeButton_;
    HubCapsuleButton* clearButton_;
    ReferenceHubFileBrowser* browser_;
    Popover* analysisPopover_;
};

}  // namespace lumora::ui
