#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

class ProcessRunner;
class Workspace;

// A new e-mail for the user's mail application to open; nothing is sent without the user.
struct EmailDraft {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    std::vector<std::filesystem::path> attachments;

    bool operator==(const EmailDraft&) const = default;
};

// Hands files to the desktop for sending. AirDrop has no Linux counterpart: its stand-in
// shows the prepared files selected in the file manager, from where the user sends them.
class SharingService {
public:
    virtual ~SharingService() = default;
    // False when no sharing service answers; the files stay where they are.
    virtual bool shareViaAirDrop(const std::vector<std::filesystem::path>& files) = 0;
    // Opens the draft, attachments included, in the mail application. False when the desktop
    // offers no way to compose a mail with attachments; the caller then falls back.
    virtual bool composeEmail(const EmailDraft&) { return false; }
};

// The stand-in over the desktop's file manager; unavailable when no file manager answers.
// Mails go to xdg-email when a process runner is given, else there is no compose service.
class FileManagerSharingService final : public SharingService {
public:
    explicit FileManagerSharingService(Workspace& workspace) : workspace_(workspace) {}
    FileManagerSharingService(Workspace& workspace, ProcessRunner& processRunner,
                              std::filesystem::path xdgEmail = "/usr/bin/xdg-email")
        : workspace_(workspace), processRunner_(&processRunner), xdgEmail_(std::move(xdgEmail)) {}
    bool shareViaAirDrop(const std::vector<std::filesystem::path>& files) override;
    bool composeEmail(const EmailDraft& draft) override;

    // The arguments that hand the draft to xdg-email; none when a recipient could pass for an
    // option.
    static std::optional<std::vector<std::string>> xdgEmailArguments(const EmailDraft& draft);

private:
    Workspace& workspace_;
    ProcessRunner* processRunner_ = nullptr;
    std::filesystem::path xdgEmail_;
};

}  // namespace lumora::platform
