#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/Uuid.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lumora::ui {

// One clickable row of the camera preset list: its title wraps rather than being cut and is
// also its tooltip; while the pointer is over an enabled row it is highlighted in the accent.
class CameraPresetDropdownRow final : public QAbstractButton {
    Q_OBJECT

public:
    explicit CameraPresetDropdownRow(const QString& title, QWidget* parent = nullptr);

    void setAccent(const QColor& accent);
    bool isHovered() const { return isHovered_; }
    // Whether the highlight is drawn now.
    bool showsHighlight() const { return isHovered_ && isEnabled(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* label_;
    QColor accent_ = Qt::white;
    bool isHovered_ = false;
};

// The panel of the camera preset menu: the named presets (in a 220 high scrolling area once
// there are more than ten), then "New Preset..." and "Delete Preset...". Escape closes it.
class CameraSettingsPresetList final : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 260;

    struct Actions {
        std::function<void(const Uuid&)> load;
        std::function<void()> create;
        std::function<void()> remove;
        std::function<void()> close;
    };

    explicit CameraSettingsPresetList(Actions actions, QWidget* parent = nullptr);

    void setContent(const std::vector<OrvoHelperCameraSettingsPreset>& presets, bool canLoad,
                    bool canCreate, const QColor& accent);

    std::vector<CameraPresetDropdownRow*> presetRows() const { return presetRows_; }
    CameraPresetDropdownRow& newPresetRow() const { return *newRow_; }
    CameraPresetDropdownRow& deletePresetRow() const { return *deleteRow_; }
    // The scrolling area the rows sit in above ten presets; hidden otherwise.
    QScrollArea& scrollArea() const { return *scrollArea_; }
    bool showsEmptyNote() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Actions actions_;
    std::vector<OrvoHelperCameraSettingsPreset> shownPresets_;
    bool hasContent_ = false;

    QLabel* emptyNote_;
    QWidget* rowsWidget_;
    QVBoxLayout* rowsLayout_;
    QVBoxLayout* directRows_;
    QScrollArea* scrollArea_;
    std::vector<CameraPresetDropdownRow*> presetRows_;
    CameraPresetDropdownRow* newRow_;
    CameraPresetDropdownRow* deleteRow_;
};

}  // namespace lumora::ui
