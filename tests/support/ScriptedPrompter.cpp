/*
 * Plays the user's part when code under test raises alerts. A modal alert is recorded and answered
 * at once, so its answer must be queued, or a responder set, before it is raised. A presented
 * alert is recorded in a separate list and stays open until the test answers it or the code that
 * raised it dismisses it.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace lumora::platform {

AlertResponse ScriptedPrompter::runModal(const Alert& alert) {
    shown_.push_back(alert);
    // The responder bypasses the queue without consuming it, so queued answers are still pending
    // if the responder is later cleared.
    if (responder_) {
        return responder_(alert);
    }
    if (answers_.empty()) {
        AlertResponse cancelled;
        // Three buttons give index 2; an alert without buttons gives -1.
        cancelled.buttonIndex = static_cast<int>(alert.buttons.size()) - 1;
        cancelled.text = alert.accessory.text;
        return cancelled;
    }
    auto response = std::move(answers_.front());
    answers_.pop_front();
    return response;
}

DismissAlert ScriptedPrompter::present(const Alert& alert, std::weak_ptr<const AlertWindow> window,
                                       std::function<void(AlertResponse)> answered) {
    const auto shownOn = window.lock();
    // The list and the returned function share this record, so dismissing still works after the
    // prompter itself is gone.
    auto presented = std::make_shared<Presented>(
        Presented{alert, shownOn && shownOn->isVisible(), false, false, std::move(answered)});
    presented_.push_back(presented);
    return [presented] {
        // An alert that was already answered is not marked dismissed as well.
        if (!presented->answered) {
            presented->dismissed = true;
        }
    };
}

std::size_t ScriptedPrompter::openPresentedCount() const {
    std::size_t count = 0;
    for (const auto& presented : presented_) {
        count += presented->answered || presented->dismissed ? 0 : 1;
    }
    return count;
}

void ScriptedPrompter::answerPresented(int buttonIndex, std::optional<std::size_t> which) {
    if (presented_.empty()) {
        ADD_FAILURE() << "no alert was presented";
        return;
    }
    // Positions count from 0 in the order of presentation, including closed alerts; one past the
    // end makes at() throw.
    const auto presented = presented_.at(which.value_or(presented_.size() - 1));
    if (presented->answered || presented->dismissed) {
        ADD_FAILURE() << "the alert \"" << presented->alert.message << "\" is no longer shown";
        return;
    }
    const auto& disabled = presented->alert.disabledButtons;
    if (std::find(disabled.begin(), disabled.end(), buttonIndex) != disabled.end()) {
        ADD_FAILURE() << "button " << buttonIndex << " is disabled";
        return;
    }
    // Marked before the callback runs, so a dismissal or second answer made from inside it finds
    // the alert closed.
    presented->answered = true;
    presented->answer(AlertResponse{.buttonIndex = buttonIndex});
}

void ScriptedPrompter::answer(AlertResponse response) {
    answers_.push_back(std::move(response));
}

void ScriptedPrompter::pressButton(int buttonIndex) {
    answer(AlertResponse{.buttonIndex = buttonIndex});
}

void ScriptedPrompter::enterText(std::string text, int buttonIndex) {
    answer(AlertResponse{.buttonIndex = buttonIndex, .text = std::move(text)});
}

void ScriptedPrompter::choose(int selectedIndex, int buttonIndex) {
    answer(AlertResponse{.buttonIndex = buttonIndex, .selectedIndex = selectedIndex});
}

// Passing an empty function brings the queue back into use.
void ScriptedPrompter::setResponder(std::function<AlertResponse(const Alert&)> responder) {
    responder_ = std::move(responder);
}

}  // namespace lumora::platform
