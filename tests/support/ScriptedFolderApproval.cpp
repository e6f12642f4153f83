/*
 * Builds presentations whose callbacks act on a shared chooser record, so the test and the
 * coordinator see the same state. A record joins the list when its show callback runs, not when
 * the presentation is made.
 */
#include "support/ScriptedFolderApproval.h"

#include <algorithm>
#include <utility>

namespace lumora::testing {

ScriptedFolderApproval::Coordinator::PresentationFactory ScriptedFolderApproval::factory() {
    // Captures this object, which must outlive the factory and its presentations.
    return [this](const std::string& deviceName) { return presentation(deviceName); };
}

ScriptedFolderApproval::Coordinator::Presentation ScriptedFolderApproval::presentation(
    const std::string& deviceName) {
    auto chooser = std::make_shared<Chooser>(Chooser{.deviceName = deviceName});
    return Coordinator::Presentation{
        .show =
            [this, chooser](Coordinator::Completion completion) {
                chooser->completion = std::move(completion);
                shown_.push_back(chooser);
            },
        .bringForward = [chooser] { ++chooser->broughtForward; },
        .dismiss = [chooser] { chooser->dismissed = true; },
    };
}

void ScriptedFolderApproval::answer(Coordinator::Outcome outcome) {
    // With no chooser shown the index wraps round to the largest value, and at() throws
    // std::out_of_range.
    answer(shown_.size() - 1, std::move(outcome));
}

void ScriptedFolderApproval::answer(std::size_t index, Coordinator::Outcome outcome) {
    auto& chooser = *shown_.at(index);
    chooser.answered = true;
    // Calls a copy and leaves the stored completion in place, so a test can answer the same
    // chooser twice.
    if (auto completion = chooser.completion) {
        completion(std::move(outcome));
    }
}

std::size_t ScriptedFolderApproval::openCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        shown_, [](const auto& chooser) { return !chooser->answered && !chooser->dismissed; }));
}

}  // namespace lumora::testing
