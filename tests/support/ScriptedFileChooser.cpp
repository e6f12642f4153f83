/*
 * Records each request as a shared panel entry and settles it from queued answers, from
 * answerOpen() or through the returned dismiss function. Whichever comes first closes the panel.
 */
#include "support/ScriptedFileChooser.h"

#include <algorithm>

namespace lumora::platform {

DismissChooser ScriptedFileChooser::choose(const FileChooserRequest& request, Chosen chosen) {
    auto shown = std::make_shared<Shown>(Shown{.request = request, .chosen = std::move(chosen)});
    shown_.push_back(shown);
    // With an answer queued, the callback runs before choose() returns, so the caller does not yet
    // hold the dismiss function.
    if (!answers_.empty()) {
        auto path = std::move(answers_.front());
        answers_.pop_front();
        shown->answered = true;
        auto callback = std::move(shown->chosen);
        callback(std::move(path));
    }
    // The weak pointer lets the dismiss function outlive this chooser; it then does nothing, as it
    // does after an answer.
    std::weak_ptr<Shown> weak = shown;
    return [weak] {
        if (auto panel = weak.lock(); panel && !panel->answered) {
            panel->dismissed = true;
            panel->chosen = nullptr;
        }
    };
}

void ScriptedFileChooser::answer(std::optional<std::filesystem::path> path) {
    answers_.push_back(std::move(path));
}

bool ScriptedFileChooser::answerOpen(std::optional<std::filesystem::path> path) {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
        auto& panel = **it;
        if (!panel.answered && !panel.dismissed) {
            // Marked and emptied before the callback runs, so a callback that opens or answers
            // another panel does not find this one still open.
            panel.answered = true;
            auto callback = std::move(panel.chosen);
            callback(std::move(path));
            return true;
        }
    }
    return false;
}

std::size_t ScriptedFileChooser::openCount() const {
    return static_cast<std::size_t>(
        std::count_if(shown_.begin(), shown_.end(),
                      [](const auto& panel) { return !panel->answered && !panel->dismissed; }));
}

}  // namespace lumora::platform
