#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "model/CaptureOneAdjustState.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverChoice.h"

class QLabel;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class CaptureOneAdjustPopover;
class DockButton;
class FittedLabel;
class Popover;

// The Adjust panel of the utility region: one dock button per Adjust tool, 6 apart and equally
// wide, each lit in the accent while the selected Set has a preset of that tool selected. A
// button opens its tool's popover; at most one is open, and it starts afresh each time.
class CaptureOneAdjustPanelView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int buttonHeight = 46;
    static constexpr int buttonSpacing = 6;

    CaptureOneAdjustPanelView(DockViewModel& viewModel, bool compact, QWidget* parent = nullptr);
    ~CaptureOneAdjustPanelView() override;

    // The strip draws the panel at its scale; texts also grow with the strip's typography.
    void setScales(double stripScale, double typographyScale);
    bool isCompact() const { return compact_; }

    // The tool whose popover is open.
    std::optional<CaptureOneAdjustTool> selectedTool() const { return popovers_.chosen(); }
    DockButton* button(CaptureOneAdjustTool tool) const;
    FittedLabel* label(CaptureOneAdjustTool tool) const;
    QColor symbolColour(CaptureOneAdjustTool tool) const;
    Popover* popover(CaptureOneAdjustTool tool) const;
    // The content of the tool's popover while it is open.
    CaptureOneAdjustPopover* popoverContent(CaptureOneAdjustTool tool) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ToolButton {
        DockButton* button = nullptr;
        QWidget* surface = nullptr;
        FittedLabel* label = nullptr;
        QLabel* symbol = nullptr;
        QColor symbolColour;
    };

    void refresh();
    void placeButtons();
    void setSelectedTool(std::optional<CaptureOneAdjustTool> tool);
    ToolButton& slot(CaptureOneAdjustTool tool);
    const ToolButton& slot(CaptureOneAdjustTool tool) const;

    DockViewModel& viewModel_;
    bool compact_;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    // The first state shows at once; later changes ease in.
    bool hasRefreshed_ = false;
    std::array<ToolButton, 4> tools_;
    PopoverChoice<CaptureOneAdjustTool> popovers_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
