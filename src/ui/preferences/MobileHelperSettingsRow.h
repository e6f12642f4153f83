#pragma once

#include <QWidget>
#include <vector>

#include "platform/Observable.h"
#include "ui/preferences/HelperDeviceCard.h"
#include "ui/preferences/MobileHelperRowModel.h"
#include "ui/preferences/PreferenceRowSurface.h"

class QLabel;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class ToggleSwitch;

// The devices the mobile helper approved: the Device Control switch with its state line, then
// one card per device and a note on what the levels mean, or a note on how a device asks for
// access. While on screen it reads the view model on every change; the cards are built again
// only when what they show differs, so the devices' folder grants are checked once per change
// and never while drawing.
class MobileHelperSettingsRow final : public PreferenceRowFrame {
    Q_OBJECT

public:
    explicit MobileHelperSettingsRow(DockViewModel& viewModel, QWidget* parent = nullptr);

    const MobileHelperRowModel& shownModel() const { return shown_; }
    ToggleSwitch* deviceControlSwitch() const { return switch_; }
    QLabel* stateLine() const { return stateLine_; }
    QLabel* emptyNote() const { return emptyNote_; }
    QLabel* explanationNote() const { return explanation_; }
    const std::vector<HelperDeviceCard*>& cards() const { return cards_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildCards();

    DockViewModel& viewModel_;
    HelperDeviceCardActions actions_;
    MobileHelperRowModel shown_;
    bool hasShown_ = false;
    ToggleSwitch* switch_;
    QLabel* stateLine_;
    QLabel* emptyNote_;
    QWidget* cardBox_;
    QVBoxLayout* cardStack_;
    QLabel* explanation_;
    std::vector<HelperDeviceCard*> cards_;
    platform::Observable::Subscription subscription_;
};

}  // namespace lumora::ui
