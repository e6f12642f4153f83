/*
 * Builds the form that either names a new camera preset or ticks existing presets for deletion, as
 * one widget whose parts are shown or hidden by mode. open() sets the mode and empties the form;
 * setPresets(), setPreviewTitle() and setError() fill it from outside. Typing and ticking both end
 * in updateControls(), which decides whether the submit button is enabled. The submit action
 * carries no data, so its receiver reads name() or selectedIDs().
 */
#include "ui/camera/CameraPresetEditor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/camera/CameraPopoverStyle.h"
#include "ui/camera/CameraSettingsTexts.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/LineField.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

QColor secondary() {
    return white(0.55);
}

QColor errorRed() {
    return QColor::fromRgbF(1.0f, 0.27f, 0.23f);
}

// Wrapping matters because the editor's width is fixed: 340 less a margin of 14 on each side
// leaves 312, and a longer text grows downwards instead.
QLabel* wrappingLabel(double size, QFont::Weight weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(systemFont(size, weight));
    label->setWordWrap(true);
    setTextColour(*label, colour);
    return label;
}

QPushButton* editorButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFont(systemFont(12, QFont::Normal));
    return button;
}

}  // namespace

// The members are initialised in the header's order, which matters for checkboxLayout_, as it is
// built on checkboxColumn_. That column starts without a parent and belongs to the scroll area
// once setWidget() takes it.
CameraPresetEditor::CameraPresetEditor(Actions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      title_(wrappingLabel(13, QFont::Bold, Qt::white, this)),
      explanation_(wrappingLabel(10, QFont::Normal, secondary(), this)),
      nameField_(new LineField(this)),
      preview_(wrappingLabel(10, QFont::Normal, secondary(), this)),
      checkboxArea_(new QScrollArea(this)),
      checkboxColumn_(new QWidget(nullptr)),
      checkboxLayout_(new QVBoxLayout(checkboxColumn_)),
      error_(wrappingLabel(10, QFont::Normal, errorRed(), this)),
      cancel_(editorButton(QStringLiteral("Cancel"), this)),
      submit_(editorButton(QString(), this)) {
    setObjectName(QStringLiteral("CameraPresetEditor"));
    setFixedWidth(contentWidth);
    fillWithPresetPanelGrey(*this);
    title_->setObjectName(QStringLiteral("CameraPresetEditorTitle"));
    nameField_->setObjectName(QStringLiteral("CameraPresetNameField"));
    nameField_->setPlaceholderText(QStringLiteral("Preset name"));
    nameField_->setFont(systemFont(12, QFont::Normal));
    nameField_->setFixedHeight(24);
    nameField_->setStyleSheet(fieldStyleSheet(5, 6, 0.92));
    preview_->setObjectName(QStringLiteral("CameraPresetPreview"));
    error_->setObjectName(QStringLiteral("CameraPresetEditorError"));
    cancel_->setObjectName(QStringLiteral("CameraPresetEditorCancel"));
    submit_->setObjectName(QStringLiteral("CameraPresetEditorSubmit"));

    checkboxLayout_->setContentsMargins(0, 0, 0, 0);
    checkboxLayout_->setSpacing(10);
    checkboxLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    stylePopoverScrollArea(*checkboxArea_);
    checkboxArea_->setWidget(checkboxColumn_);
    // Beyond this height the boxes scroll, so a long list does not stretch the editor.
    checkboxArea_->setMaximumHeight(200);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    column->addWidget(title_);
    column->addWidget(explanation_);
    column->addWidget(nameField_);
    column->addWidget(preview_);
    column->addWidget(checkboxArea_);
    column->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(submit_);
    column->addLayout(buttons);

    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (actions_.cancel) {
            actions_.cancel();
        }
    });
    connect(submit_, &QAbstractButton::clicked, this, [this] {
        if (actions_.submit) {
            actions_.submit();
        }
    });
    // Return submits whatever is typed; the view model says why a name will not do.
    connect(nameField_, &QLineEdit::returnPressed, this, [this] {
        if (actions_.submit) {
            actions_.submit();
        }
    });
    connect(nameField_, &QLineEdit::textChanged, this, [this] {
        updateControls();
        if (actions_.nameEdited) {
            actions_.nameEdited();
        }
    });
    // Runs last, since it touches nearly every widget made above. The editor starts in create
    // mode.
    open(false);
}

// The mode is stored first because clearing a filled name field emits textChanged, which runs
// updateControls() and nameEdited before this method is done, and both must meet the new mode.
// Unticking a box emits toggled too, but its erase finds nothing, as the selection is already
// empty.
void CameraPresetEditor::open(bool deleting) {
    deleting_ = deleting;
    selectedIDs_.clear();
    for (auto* box : checkboxes_) {
        box->setChecked(false);
    }
    nameField_->clear();
    setError(std::nullopt);
    title_->setText(deleting ? QStringLiteral("Delete Camera Presets")
                             : QStringLiteral("New Camera Preset"));
    explanation_->setText(
        deleting ? QStringLiteral(
                       "Choose the presets to delete. Saved settings in your sets will not be "
                       "removed.")
                 : QStringLiteral(
                       "Save a named copy of the camera settings already saved in this set."));
    submit_->setText(deleting ? QStringLiteral("Delete Selected") : QStringLiteral("Save Preset"));
    nameField_->setVisible(!deleting);
    checkboxArea_->setVisible(deleting);
    updateControls();
}

// Ticks survive a new list by id, not by position. With A and B ticked and a new list of B and C,
// B comes back ticked, C is unticked and A leaves the selection, so a submit cannot name a preset
// that is no longer listed.
void CameraPresetEditor::setPresets(const std::vector<OrvoHelperCameraSettingsPreset>& presets) {
    if (presets == presets_ && !checkboxes_.empty()) {
        return;
    }
    presets_ = presets;
    for (auto* box : checkboxes_) {
        // Hidden at once because deleteLater() waits for the event loop, and until then the old
        // boxes would stand among the new ones.
        box->hide();
        box->deleteLater();
    }
    checkboxes_.clear();
    std::set<Uuid> stillListed;
    for (const auto& preset : presets) {
        auto* box = new QCheckBox(qt(cameraPresetRowTitle(preset)), checkboxColumn_);
        box->setFont(systemFont(12, QFont::Normal));
        setTextColour(*box, Qt::white);
        // Copied for the handler below, which outlives this loop and the caller's list.
        const Uuid id = preset.id;
        // Set before the signal is connected, so restoring a tick does not run the handler.
        box->setChecked(selectedIDs_.contains(id));
        if (selectedIDs_.contains(id)) {
            stillListed.insert(id);
        }
        connect(box, &QCheckBox::toggled, this, [this, id](bool ticked) {
            if (ticked) {
                selectedIDs_.insert(id);
            } else {
                selectedIDs_.erase(id);
            }
            updateControls();
        });
        checkboxLayout_->addWidget(box);
        checkboxes_.push_back(box);
    }
    selectedIDs_ = stillListed;
    updateControls();
}

// In delete mode the text is stored but stays hidden.
void CameraPresetEditor::setPreviewTitle(const std::optional<std::string>& title) {
    preview_->setText(title ? QStringLiteral("Saved as: ") + qt(*title) : QString());
    preview_->setVisible(!deleting_ && title.has_value());
}

// Without an error the line is hidden as well as emptied, so the layout keeps no room for it.
void CameraPresetEditor::setError(const std::optional<std::string>& error) {
    error_->setText(qt(error.value_or("")));
    error_->setVisible(error.has_value());
}

std::string CameraPresetEditor::name() const {
    return nameField_->text().toStdString();
}

// Delete mode needs at least one tick; in create mode the name decides. The preview is hidden here
// but not shown again: that is left to setPreviewTitle(), which knows whether there is a title.
void CameraPresetEditor::updateControls() {
    submit_->setEnabled(deleting_ ? !selectedIDs_.empty() : cameraPresetNameSubmittable(name()));
    if (deleting_) {
        preview_->setVisible(false);
    }
}

}  // namespace lumora::ui
