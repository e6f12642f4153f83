#pragma once

#include <QWidget>

#include "ui/kit/OnScreenRefresh.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

class PopoverHeader;

// The notes of the selected Set: camera height, distance to subject and free notes. Every
// keystroke is stored through the view model at once, so closing has nothing to save; it
// follows the selected Set while open.
class SetNotesPopover final : public QWidget {
    Q_OBJECT

public:
    explicit SetNotesPopover(DockViewModel& viewModel, QWidget* parent = nullptr);

    PopoverHeader& header() const { return *header_; }
    QLineEdit& cameraHeightField() const { return *cameraHeight_; }
    QLineEdit& distanceField() const { return *distance_; }
    QPlainTextEdit& notesEditor() const { return *notes_; }
    QAbstractButton& doneButton() const { return *done_; }
    QAbstractButton& clearButton() const { return *clear_; }

private:
    void refresh();

    DockViewModel& viewModel_;
    std::unique_ptr<OnScreenRefresh> onScreenRefresh_;
    // The Set the fields show; another Set's texts replace whatever is being typed.
    int shownSlot_ = 0;
    bool isShowingModel_ = false;

    PopoverHeader* header_;
    QAbstractButton* done_;
    QLineEdit* cameraHeight_;
    QLineEdit* distance_;
    QPlainTextEdit* notes_;
    QAbstractButton* clear_;
};

}  // namespace lumora::ui
