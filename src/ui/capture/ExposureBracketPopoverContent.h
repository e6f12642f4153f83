#pragma once

#include <QWidget>
#include <functional>

#include "model/CaptureModeOptions.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class ModeActionRow;
class ModeColorTagMenuCard;
class ModeMenuCard;
class ModeNamingCard;
class ModeNumberCard;
class ModePresetHeader;

// The exposure bracket's popover: preset, shots and increment, driver and order with the
// preview of the exposures, colour tag, naming, and Cancel / Start. Every control writes the
// strip's exposure options or calls its operations; it keeps nothing of its own.
class ExposureBracketPopoverContent final : public QWidget {
    Q_OBJECT

public:
    ExposureBracketPopoverContent(DockViewModel& viewModel, std::function<void()> close,
                                  QWidget* parent = nullptr);
    ~ExposureBracketPopoverContent() override;

    ModePresetHeader* presetHeader() const { return header_; }
    ModeNumberCard* shotsCard() const { return shots_; }
    ModeNumberCard* incrementCard() const { return increment_; }
    ModeMenuCard* driverCard() const { return driver_; }
    ModeMenuCard* orderCard() const { return order_; }
    ModeColorTagMenuCard* colorTagCard() const { return colorTag_; }
    ModeNamingCard* namingCard() const { return naming_; }
    ModeActionRow* actionRow() const { return actions_; }

private:
    void refresh();
    void edit(const std::function<void(ExposureBracketOptions&)>& change);

    DockViewModel& viewModel_;
    ModePresetHeader* header_;
    ModeNumberCard* shots_;
    ModeNumberCard* increment_;
    ModeMenuCard* driver_;
    ModeMenuCard* order_;
    ModeColorTagMenuCard* colorTag_;
    ModeNamingCard* naming_;
    ModeActionRow* actions_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
