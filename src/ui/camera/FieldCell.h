#pragma once

#include <QAbstractButton>
#include <functional>
#include <string>

#include "model/CameraSettings.h"
#include "model/FieldVisualState.h"
#include "ui/camera/FieldCellLook.h"

class QBoxLayout;
class QLabel;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class FittedLabel;
class Popover;
class ValuePickerPopover;

// One camera value of the selected Set: the live value large, the saved value (the Lock's
// target) small beneath it, and colours that say whether the two agree. A click asks for the
// camera's values and opens the value picker; a picked value goes to `onSelect` and closes it.
// The lens cell is for reference only: it is disabled and opens nothing.
class FieldCell final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int cellHeight = 46;

    FieldCell(DockViewModel& viewModel, platform::RunLoop& runLoop, FieldKey key,
              std::function<void(const std::string&)> onSelect, QWidget* parent = nullptr);

    FieldKey key() const { return key_; }
    // What the region read for this cell on its latest rebuild.
    void setValues(const std::string& liveValue, const std::string& savedValue,
                   FieldVisualState state);
    // The strip draws its row at `stripScale` (the sidebar at 1); texts also grow with the
    // strip's typography.
    void setScales(double stripScale, double typographyScale);
    const FieldCellLook& look() const { return look_; }
    bool hasChevron() const { return chevron_ != nullptr; }

    bool isShowingPopover() const { return isShowingPopover_; }
    Popover& popover() const { return *popover_; }
    // The picker of the latest opening; none before the first.
    ValuePickerPopover* picker() const { return picker_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScales();
    void paintSavedSymbol();
    void togglePopover();
    void setShowingPopover(bool showing);

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    FieldKey key_;
    std::function<void(const std::string&)> onSelect_;
    FieldCellLook look_;
    FieldVisualState state_ = FieldVisualState::unknown;
    bool hasValues_ = false;
    double stripScale_ = 1;
    double typographyScale_ = 1;
    bool isShowingPopover_ = false;

    FittedLabel* title_;
    QLabel* chevron_ = nullptr;
    FittedLabel* liveValue_;
    QLabel* savedSymbol_;
    FittedLabel* savedValue_;
    Popover* popover_;
    QBoxLayout* column_;
    QBoxLayout* header_;
    QBoxLayout* saved_;
    ValuePickerPopover* picker_ = nullptr;
};

}  // namespace lumora::ui
