#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <array>

#include "ui/camera/CameraSettingsRegionFrames.h"
#include "ui/kit/OnScreenRefresh.h"

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class CameraActionButton;
class CameraLockButton;
class CameraSettingsPresetMenu;
class FieldCell;
class FittedLabel;

// The exposure settings of the selected Set's camera: a field cell each for ISO, shutter,
// aperture and lens, Save and Lock, Clear (the settings saved for this Set and camera, at once)
// and the camera preset menu. In the strip the cells stand in a row with the buttons beside
// them; in the sidebar everything stands in one column. Nothing here is ever disabled but the
// lens cell: the view model decides, and says in the status line, when there is nothing to do.
class CameraSettingsRegionView final : public QWidget {
    Q_OBJECT

public:
    CameraSettingsRegionView(DockViewModel& viewModel, platform::RunLoop& runLoop,
                             CameraSettingsRegionLayout layout, QWidget* parent = nullptr);
    ~CameraSettingsRegionView() override;

    CameraSettingsRegionLayout layoutKind() const { return layout_; }
    void setFieldWidth(double fieldWidth);
    double fieldWidth() const { return fieldWidth_; }
    // The strip draws its row at `stripScale` (the sidebar at 1) and grows its texts with its
    // typography.
    void setScales(double stripScale, double typographyScale);

    const FittedLabel& title() const { return *title_; }
    QAbstractButton& clearButton() const { return *clear_; }
    CameraSettingsPresetMenu& presetMenu() const { return *presetMenu_; }
    // ISO, shutter, aperture, lens.
    const std::array<FieldCell*, 4>& cells() const { return cells_; }
    CameraActionButton& saveButton() const { return *save_; }
    CameraLockButton& lockButton() const { return *lock_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void applyScales();
    void place();

    DockViewModel& viewModel_;
    CameraSettingsRegionLayout layout_;
    double fieldWidth_;
    double stripScale_ = 1;
    double typographyScale_ = 1;

    QWidget* header_;
    FittedLabel* title_;
    QAbstractButton* clear_;
    CameraSettingsPresetMenu* presetMenu_;
    std::array<FieldCell*, 4> cells_{};
    CameraActionButton* save_;
    CameraLockButton* lock_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
};

}  // namespace lumora::ui
