#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/Prompter.h"

namespace lumora::platform {

// Answers alerts from a script of responses, in order, and keeps every alert it was shown.
// With no answer left it presses the last button (Cancel in every alert of this program).
class ScriptedPrompter final : public Prompter {
public:
    AlertResponse runModal(const Alert& alert) override;

    // Queues an answer: the named button, with the field's text or the pop-up's item.
    void answer(AlertResponse response);
    void pressButton(int buttonIndex);
    void enterText(std::string text, int buttonIndex = 0);
    void choose(int selectedIndex, int buttonIndex = 0);
    // Decides from the alert itself; used instead of the queue while set.
    void setResponder(std::function<AlertResponse(const Alert&)> responder);

    const std::vector<Alert>& shown() const { return shown_; }
    std::size_t pendingAnswerCount() const { return answers_.size(); }

private:
    std::deque<AlertResponse> answers_;
    std::function<AlertResponse(const Alert&)> responder_;
    std::vector<Alert> shown_;
};

}  // namespace lumora::platform
