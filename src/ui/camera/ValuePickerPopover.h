#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/CameraSettings.h"
#include "ui/kit/OnScreenRefresh.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

class PopoverRow;
class ValuePickerRows;

// The values the camera offers for one setting, one row each, the current one highlighted in
// the accent; a click hands the row's value to `select`. Shown, it asks for the camera's list
// again and, on the next turn of the run loop, centres the current value's row once. While the
// list is empty it says "Loading..." or "Unavailable".
class ValuePickerPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 136;

    ValuePickerPopover(DockViewModel& viewModel, platform::RunLoop& runLoop, FieldKey key,
                       std::function<void(const std::string&)> select, QWidget* parent = nullptr);
    ~ValuePickerPopover() override;

    FieldKey key() const { return key_; }
    // The rows top to bottom, and the text of the highlighted one (empty without one).
    std::vector<PopoverRow*> rows() const { return rowButtons_; }
    QStringList rowTexts() const;
    QString highlightedText() const;
    // The row of the current value, where the keyboard starts; none without one.
    PopoverRow* currentRow() const;
    // "Loading..." or "Unavailable" while there are no rows, else empty.
    QString emptyNote() const;
    QScrollArea& list() const { return *scrollArea_; }

signals:
    // The rows changed the picker's size; a shown popover places it again.
    void contentResized();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildRows(const std::vector<std::string>& values);
    void scrollToCurrentValue();

    DockViewModel& viewModel_;
    platform::RunLoop& runLoop_;
    FieldKey key_;
    std::function<void(const std::string&)> select_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    bool hasBeenShown_ = false;
    std::vector<std::string> shownValues_;
    QSize shownSize_;

    QScrollArea* scrollArea_;
    ValuePickerRows* rowsWidget_;
    QVBoxLayout* rowsLayout_;
    std::vector<PopoverRow*> rowButtons_;
    std::optional<std::size_t> currentIndex_;
    std::vector<QLabel*> rowLabels_;
    QWidget* emptyFrame_;
    QLabel* emptyLabel_;
};

}  // namespace lumora::ui
