#pragma once

#include <QDialog>
#include <optional>

#include "model/Uuid.h"
#include "platform/Observable.h"

class QLabel;
class QPushButton;

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// The alert of a Scripter panel: the store's error with one OK button. However many panels
// are on screen (a panel in each strip), each error shows in one alert only; OK clears the
// error, and every alert of it closes. An error published while no panel is up shows as soon
// as one is.
class ScripterErrorAlert final : public QDialog {
    Q_OBJECT

public:
    explicit ScripterErrorAlert(DockViewModel& viewModel, QWidget* parent);
    ~ScripterErrorAlert() override;

    // The error this alert shows, none while it is closed.
    const std::optional<Uuid>& shownErrorID() const { return shownID_; }
    QString titleText() const;
    QString messageText() const;
    QPushButton* okButton() const { return ok_; }

private:
    void refresh();
    void acknowledge();

    DockViewModel& viewModel_;
    std::optional<Uuid> shownID_;
    QPushButton* ok_;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    platform::Observable::Subscription subscription_;
};

}  // namespace lumora::ui
