/*
 * Mirrors the dialog state held by the simulator in a real window. A timer polls that state and
 * shows or hides the window to match, while Save, Cancel and closing write to the state. The state
 * decides whether the dialog is open, so the buttons never hide the window directly: they change
 * the state and call follow().
 */
#include "app/qt/SimulatedSaveStyleWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtWindowActivation.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedAccessibilityMenus.h"

namespace lumora {

namespace {

constexpr int followInterval = 250;

}  // namespace

SimulatedSaveStyleWindow::SimulatedSaveStyleWindow(sim::SimulatedCaptureOne& captureOne)
    : QWidget(nullptr, Qt::Dialog), captureOne_(captureOne) {
    setWindowTitle(QStringLiteral("Save Style (simulated Capture One)"));
    setObjectName(QStringLiteral("simulatedSaveStyleWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout();
    nameRow->addWidget(new QLabel(QStringLiteral("Name:"), this));
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName(QStringLiteral("styleName"));
    nameField_->setMinimumWidth(280);
    nameRow->addWidget(nameField_);
    layout->addLayout(nameRow);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    saveButton_ = new QPushButton(QStringLiteral("Save"), this);
    saveButton_->setObjectName(QStringLiteral("save"));
    saveButton_->setDefault(true);
    saveButton_->setEnabled(false);
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton_);
    layout->addLayout(buttons);

    // A name of spaces alone counts as empty, as it does in save().
    connect(nameField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { saveButton_->setEnabled(!text.trimmed().isEmpty()); });
    // The window is a plain QWidget, so QDialog's handling of Return for a default button does not
    // apply; this connection makes Return save.
    connect(nameField_, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(&followTimer_, &QTimer::timeout, this, [this] { follow(); });
    followTimer_.start(followInterval);
}

void SimulatedSaveStyleWindow::follow() {
    const bool open = captureOne_.withState([](const sim::SimulatedCaptureOneState& state) {
        return sim::isSaveStyleDialogShown(state);
    });
    // Acts only when the state and the window disagree. Clearing the field on every tick would
    // wipe a name while it is being typed; clearing it on opening also disables Save again through
    // textChanged.
    if (open && !isVisible()) {
        nameField_->clear();
        show();
        platform::QtWindowActivation::bringToFront(*this);
    } else if (!open && isVisible()) {
        hide();
    }
}

void SimulatedSaveStyleWindow::save() {
    const auto name = nameField_->text().trimmed().toStdString();
    // Return gets here even while the Save button is disabled.
    if (name.empty()) {
        return;
    }
    captureOne_.withState([&](sim::SimulatedCaptureOneState& state) {
        // The name goes into the state before the confirmation, which works on that same state.
        state.accessibility.saveStyleNameText = name;
        sim::confirmSaveStyleDialog(state);
    });
    // Brings the window in line at once instead of at the next tick, up to 250 ms later.
    follow();
}

void SimulatedSaveStyleWindow::cancel() {
    captureOne_.withState(
        [](sim::SimulatedCaptureOneState& state) { sim::cancelSaveStyleDialog(state); });
    follow();
}

void SimulatedSaveStyleWindow::closeEvent(QCloseEvent* event) {
    // No follow() here: accepting the event already hides the window.
    captureOne_.withState(
        [](sim::SimulatedCaptureOneState& state) { sim::cancelSaveStyleDialog(state); });
    event->accept();
}

}  // namespace lumora
