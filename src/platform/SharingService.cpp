#include "platform/SharingService.h"

#include "platform/ProcessRunner.h"
#include "platform/Workspace.h"

namespace lumora::platform {

namespace {

// xdg-email returns once the mail application has the draft; a mail application started by it
// may keep running past this, which is no failure.
constexpr double composeTimeout = 15;

}  // namespace

bool FileManagerSharingService::shareViaAirDrop(const std::vector<std::filesystem::path>& files) {
    return workspace_.revealInFileManager(files);
}

std::optional<std::vector<std::string>> FileManagerSharingService::xdgEmailArguments(
    const EmailDraft& draft) {
    std::vector<std::string> arguments{"--utf8", "--subject", draft.subject, "--body", draft.body};
    for (const auto& attachment : draft.attachments) {
        arguments.push_back("--attach");
        arguments.push_back(attachment.string());
    }
    for (const auto& recipient : draft.recipients) {
        if (recipient.empty() || recipient.starts_with('-')) {
            return std::nullopt;
        }
        arguments.push_back(recipient);
    }
    return arguments;
}

bool FileManagerSharingService::composeEmail(const EmailDraft& draft) {
    if (!processRunner_) {
        return false;
    }
    const auto arguments = xdgEmailArguments(draft);
    if (!arguments) {
        return false;
    }
    const auto result = processRunner_->run(xdgEmail_, *arguments, {},
                                            ProcessRunner::standardOutputLimit, composeTimeout);
    if (!result) {
        return false;
    }
    // Still running at the deadline: the mail application it started holds on to it.
    return result->succeeded() || result->failure == ProcessRunner::Failure::timedOut;
}

}  // namespace lumora::platform
