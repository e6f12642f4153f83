#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"
#include "ui/side/SideTileLook.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class FittedLabel;

// Under the sidebar's Adjust tiles: one "Clear" button, exactly `width` wide, that drops the
// selected preset of all four tools of the selected Set (the saved presets stay). It is enabled,
// and tinted in the accent, only while some tool has a selected preset.
class SideAdjustActionRow final : public QWidget {
    Q_OBJECT

public:
    SideAdjustActionRow(DockViewModel& viewModel, int width, QWidget* parent = nullptr);
    ~SideAdjustActionRow() override;

    QAbstractButton& clearButton() const { return *clear_; }
    const SideAdjustClearLook& clearLook() const { return look_; }

private:
    void refresh();

    DockViewModel& viewModel_;
    SideAdjustClearLook look_;
    QAbstractButton* clear_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
