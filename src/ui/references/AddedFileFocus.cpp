/*
 * Decides where the keyboard focus goes once an add has ended. begin notes the files shown and the
 * current focus, update follows the add on each refresh, and finish, run from the event loop,
 * looks for the first file that was not there before. begin has to come first, as update does
 * nothing without it.
 */
#include "ui/references/AddedFileFocus.h"

#include <QApplication>
#include <QTimer>

#include "ui/kit/FocusMark.h"

namespace lumora::ui {

AddedFileFocus::AddedFileFocus(QWidget& button, std::function<std::vector<Uuid>()> shownIDs,
                               std::function<QWidget*(const Uuid&)> itemFor)
    : QObject(&button),
      button_(button),
      shownIDs_(std::move(shownIDs)),
      itemFor_(std::move(itemFor)) {}

void AddedFileFocus::begin() {
    const auto shown = shownIDs_();
    before_ = std::set<Uuid>(shown.begin(), shown.end());
    isPending_ = true;
    fromKeyboard_ = showsFocusMark(button_);
    leftFocus_ = QApplication::focusWidget();
}

void AddedFileFocus::update(bool isAdding) {
    if (!isPending_) {
        return;
    }
    if (isAdding) {
        // The button is disabled or hidden by now, which may have moved the focus on.
        if (leftFocus_ == &button_ || leftFocus_ == nullptr) {
            leftFocus_ = QApplication::focusWidget();
        }
        return;
    }
    // More refreshes can come before the timer fires; the flag keeps them from queuing a second
    // finish.
    if (isFinishing_) {
        return;
    }
    isFinishing_ = true;
    // The files an add brought are published just after it is told ended.
    QTimer::singleShot(0, this, [this] { finish(); });
}

void AddedFileFocus::finish() {
    isPending_ = false;
    isFinishing_ = false;
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != leftFocus_.data() && focus != &button_) {
        return;
    }
    if (!button_.isVisible() && (focus == nullptr || !focus->isVisible())) {
        return;
    }
    const Qt::FocusReason reason = fromKeyboard_ ? Qt::TabFocusReason : Qt::OtherFocusReason;
    // The order of shownIDs_ decides which new file comes first. One without a visible item is
    // passed over for the next.
    for (const auto& id : shownIDs_()) {
        if (before_.contains(id)) {
            continue;
        }
        if (QWidget* item = itemFor_(id); item != nullptr && item->isVisible()) {
            item->setFocus(reason);
            return;
        }
    }
    if (button_.isVisible() && button_.isEnabled()) {
        button_.setFocus(reason);
    }
}

}  // namespace lumora::ui
