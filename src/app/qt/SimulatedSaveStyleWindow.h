#pragma once

#include <QTimer>
#include <QWidget>

class QCloseEvent;
class QLineEdit;
class QPushButton;

namespace lumora {

namespace sim {
class SimulatedCaptureOne;
}

// The simulated Capture One's Save Style dialog as a window of its own, so that a person running
// Lumora against the simulator can name the style and save it, or cancel, as they would in
// Capture One. It shows while the simulated dialog is open and goes with it.
class SimulatedSaveStyleWindow final : public QWidget {
    Q_OBJECT

public:
    explicit SimulatedSaveStyleWindow(sim::SimulatedCaptureOne& captureOne);

    // Shows or hides the window as the simulated dialog is open or not; a timer does this
    // every quarter second.
    void follow();

protected:
    // Closing the window cancels the dialog, as Cancel does.
    void closeEvent(QCloseEvent* event) override;

private:
    void save();
    void cancel();

    sim::SimulatedCaptureOne& captureOne_;
    QLineEdit* nameField_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QTimer followTimer_;
};

}  // namespace lumora
