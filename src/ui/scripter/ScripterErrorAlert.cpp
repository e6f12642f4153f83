#include "ui/scripter/ScripterErrorAlert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/qt/QtText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

ScripterErrorAlert::ScripterErrorAlert(DockViewModel& viewModel, QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      viewModel_(viewModel),
      title_(new QLabel(this)),
      message_(new QLabel(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("ScripterErrorAlert"));
    setWindowModality(Qt::WindowModal);
    fillWithPopoverBackground(*this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 14);
    column->setSpacing(8);
    title_->setFont(systemFont(13, QFont::Bold));
    setTextColour(*title_, white(0.92));
    message_->setFont(systemFont(11, QFont::Normal));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextColour(*message_, white(0.76));
    column->addWidget(title_);
    column->addWidget(message_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_->setDefault(true);
    buttons->addWidget(ok_);
    column->addLayout(buttons);
    setMinimumWidth(300);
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
