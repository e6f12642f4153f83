#include "ui/scripter/ScripterErrorAlert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "platform/qt/QtFocusReturn.h"
#include "platform/qt/QtText.h"
#include "ui/scripter/ScripterAlertLayout.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

ScripterErrorAlert::ScripterErrorAlert(DockViewModel& viewModel, QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      viewModel_(viewModel),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("ScripterErrorAlert"));
    // Acknowledged, the alert gives the keyboard back to where it was, else to its panel.
    platform::QtFocusReturn::returnAcross(*this, parent);
    const auto layout = layOutScripterAlert(*this);
    title_ = layout.title;
    message_ = layout.message;
    ok_->setDefault(true);
    layout.buttons->addWidget(ok_);
    connect(ok_, &QPushButton::clicked, this, [this] { acknowledge(); });
    // Escape or the window's close button dismiss the alert as OK does.
    connect(this, &QDialog::rejected, this, [this] { acknowledge(); });
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    refresh();
}

ScripterErrorAlert::~ScripterErrorAlert() {
    subscription_.cancel();
    // Closed with its panel and never answered: another panel may show the error.
    if (const auto shown = std::exchange(shownID_, std::nullopt)) {
        viewModel_.scripter().store().releaseErrorAlert(*shown);
    }
}

QString ScripterErrorAlert::titleText() const {
    return title_->text();
}

QString ScripterErrorAlert::messageText() const {
    return message_->text();
}

void ScripterErrorAlert::refresh() {
    auto& store = viewModel_.scripter().store();
    const auto& error = store.presentedError();
    if (shownID_ && (!error || error->id != *shownID_)) {
        // Answered elsewhere, or replaced by a newer error.
        const auto answered = *shownID_;
        shownID_.reset();
        hide();
        store.releaseErrorAlert(answered);
    }
    if (!error || shownID_ || !store.claimErrorAlert(error->id)) {
        return;
    }
    shownID_ = error->id;
    setWindowTitle(qt(error->title));
    title_->setText(qt(error->title));
    message_->setText(qt(error->message));
    show();
    raise();
}

void ScripterErrorAlert::acknowledge() {
    if (!shownID_) {
        return;
    }
    const auto id = *shownID_;
    shownID_.reset();
    hide();
    viewModel_.scripter().dismissError(id);
}

}  // namespace lumora::ui
