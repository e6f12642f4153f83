#include "support/ScriptedPrompter.h"

#include <utility>

namespace lumora::platform {

AlertResponse ScriptedPrompter::runModal(const Alert& alert) {
    shown_.push_back(alert);
    if (responder_) {
        return responder_(alert);
    }
    if (answers_.empty()) {
        AlertResponse cancelled;
        cancelled.buttonIndex = static_cast<int>(alert.buttons.size()) - 1;
        cancelled.text = alert.accessory.text;
        return cancelled;
    }
    auto response = std::move(answers_.front());
    answers_.pop_front();
    return response;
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

void ScriptedPrompter::setResponder(std::function<AlertResponse(const Alert&)> responder) {
    responder_ = std::move(responder);
}

}  // namespace lumora::platform
