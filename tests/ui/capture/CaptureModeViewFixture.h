#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <string>

#include "platform/qt/QtText.h"
#include "ui/capture/ModeMenuCard.h"
#include "workspace/ConnectedWorkspaceFixture.h"

// A strip in a session with its camera, bracket runs held until the test lets them go, and the
// helpers the capture-mode view tests share.
namespace lumora::testing {

// The menu entries' texts, in order.
inline QStringList entries(QMenu& menu) {
    QStringList texts;
    for (auto* action : menu.actions()) {
        texts << action->text();
    }
    return texts;
}

inline void choose(QMenu& menu, const QString& text) {
    for (auto* action : menu.actions()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

class CaptureModeViewFixture : public ConnectedWorkspaceFixture {
protected:
    CaptureModeViewFixture() { captureModeRunner = &heldRuns; }

    // Lets a held run finish and the camera hold after it pass.
    void finishRun() {
        heldRuns.runAll();
        drain();
        runLoop.advance(CaptureModesController::captureModeCommandHold);
        drain();
    }

    // Shows the view on its own, `width` wide.
    void showAlone(QWidget& view, int width) {
        view.resize(width, view.sizeHint().height());
        view.show();
    }

    CaptureModesController& modes() { return model->captureModes(); }

    platform::QueuedExecutor heldRuns;
    DockViewModel* model = nullptr;
};

}  // namespace lumora::testing
