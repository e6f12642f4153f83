#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mobile/grants/HelperFolderApprovalCoordinator.h"

namespace lumora::testing {

// The folder approval's chooser for tests: every chooser the coordinator shows is kept open
// until the test answers it, and what was done to it (raised, dismissed) is counted.
class ScriptedFolderApproval {
public:
    using Coordinator = mobile::HelperFolderApprovalCoordinator;

    struct Chooser {
        std::string deviceName;
        Coordinator::Completion completion;
        int broughtForward = 0;
        bool dismissed = false;
        bool answered = false;
    };

    // The coordinator's factory for requests made without a chooser of their own.
    Coordinator::PresentationFactory factory();
    // A chooser for one request, kept in the same list.
    Coordinator::Presentation presentation(const std::string& deviceName);

    // Answers the last chooser shown, as its panel would (an answer after a dismissal still
    // arrives, as a real panel's late answer can).
    void answer(Coordinator::Outcome outcome);
    void answer(std::size_t index, Coordinator::Outcome outcome);

    const std::vector<std::shared_ptr<Chooser>>& shown() const { return shown_; }
    const Chooser& last() const { return *shown_.back(); }
    // Choosers neither answered nor dismissed.
    std::size_t openCount() const;

private:
    std::vector<std::shared_ptr<Chooser>> shown_;
};

}  // namespace lumora::testing
