#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/FileChooser.h"

namespace lumora::platform {

// Answers open panels from a script of answers, in order, and keeps every request it was
// shown. With no answer queued a panel stays up until the test answers it, so a test can act
// while it is open.
class ScriptedFileChooser final : public FileChooser {
public:
    struct Shown {
        FileChooserRequest request;
        bool dismissed = false;
        bool answered = false;
        Chosen chosen;
    };

    DismissChooser choose(const FileChooserRequest& request, Chosen chosen) override;

    // Queues the answer of the next panel: a path, or nothing for Cancel.
    void answer(std::optional<std::filesystem::path> path);
    // Answers the panel that is up (the last one shown); false when none is.
    bool answerOpen(std::optional<std::filesystem::path> path);

    const std::vector<std::shared_ptr<Shown>>& shown() const { return shown_; }
    // Panels shown and neither answered nor dismissed.
    std::size_t openCount() const;

private:
    std::deque<std::optional<std::filesystem::path>> answers_;
    std::vector<std::shared_ptr<Shown>> shown_;
};

}  // namespace lumora::platform
