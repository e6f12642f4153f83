#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Prompter.h"

namespace lumora::platform {

// Answers alerts from a script of responses, in order, and keeps every alert it was shown.
// With no answer left it presses the last button (Cancel in every alert of this program).
//
// Presented (asynchronous) alerts wait until the test answers them with `answerPresented`.
class ScriptedPrompter final : public Prompter {
public:
    struct Presented {
        Alert alert;
        // Shown on a window (true) or application-modal.
        bool onWindow = false;
        bool dismissed = false;
        bool answered = false;
        std::function<void(AlertResponse)> answer;
    };

    AlertResponse runModal(const Alert& alert) override;
    DismissAlert present(const Alert& alert, std::weak_ptr<const AlertWindow> window,
                         std::function<void(AlertResponse)> answered) override;

    const std::vector<std::shared_ptr<Presented>>& presented() const { return presented_; }
    // Alerts shown and neither answered nor dismissed.
    std::size_t openPresentedCount() const;
    // Presses a button of the presented alert (the last one shown by default).
    void answerPresented(int buttonIndex, std::optional<std::size_t> which = std::nullopt);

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
    std::vector<std::shared_ptr<Presented>> presented_;
};

}  // namespace lumora::platform
