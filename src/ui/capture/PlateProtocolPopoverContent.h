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
class ModePresetHeader;

// The plates' popover: preset, a banner while the protocol is on, prefix or suffix, colour tag,
// the plate naming text, and Cancel (which only closes) with Start / Stop.
class PlateProtocolPopoverContent final : public QWidget {
    Q_OBJECT

public:
    PlateProtocolPopoverContent(DockViewModel& viewModel, std::function<void()> close,
                                QWidget* parent = nullptr);
    ~PlateProtocolPopoverContent() override;

    ModePresetHeader* presetHeader() const { return header_; }
    QWidget* activeBanner() const { return banner_; }
    ModeMenuCard* positionCard() const { return position_; }
    ModeColorTagMenuCard* colorTagCard() const { return colorTag_; }
    ModeNamingCard* namingCard() const { return naming_; }
    ModeActionRow* actionRow() const { return actions_; }

private:
    void refresh();
    void edit(const std::function<void(PlateCaptureOptions&)>& change);

    DockViewModel& viewModel_;
    ModePresetHeader* header_;
    QWidget* banner_;
    ModeMenuCard* position_;
    ModeColorTagMenuCard* colorTag_;
    ModeNamingCard* naming_;
    ModeActionRow* actions_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
