#pragma once

#include <QWidget>
#include <functional>

#include "model/CaptureModeOptions.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FocusBracketSpacingControl;
class FocusStepNumberCard;
class ModeActionRow;
class ModeColorTagMenuCard;
class ModeNamingCard;
class ModeNumberCard;
class ModePresetHeader;

// The focus bracket's popover: preset, shots, focus step (with its larger move at 2) and the
// counter's next value, fine or coarse spacing, colour tag, capture behaviour and naming, and
// Cancel / Start. Every control writes the strip's focus options or calls its operations.
class FocusBracketPopoverContent final : public QWidget {
    Q_OBJECT

public:
    FocusBracketPopoverContent(DockViewModel& viewModel, std::function<void()> close,
                               QWidget* parent = nullptr);
    ~FocusBracketPopoverContent() override;

    ModePresetHeader* presetHeader() const { return header_; }
    ModeNumberCard* shotsCard() const { return shots_; }
    FocusStepNumberCard* stepCard() const { return step_; }
    ModeNumberCard* counterCard() const { return counter_; }
    FocusBracketSpacingControl* spacing() const { return spacing_; }
    ModeColorTagMenuCard* colorTagCard() const { return colorTag_; }
    ModeNamingCard* namingCard() const { return naming_; }
    ModeActionRow* actionRow() const { return actions_; }

private:
    void refresh();
    void edit(const std::function<void(FocusBracketOptions&)>& change);

    DockViewModel& viewModel_;
    ModePresetHeader* header_;
    ModeNumberCard* shots_;
    FocusStepNumberCard* step_;
    ModeNumberCard* counter_;
    FocusBracketSpacingControl* spacing_;
    ModeColorTagMenuCard* colorTag_;
    ModeNamingCard* naming_;
    ModeActionRow* actions_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
