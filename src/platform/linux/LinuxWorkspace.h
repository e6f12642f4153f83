#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Clock.h"
#include "platform/ProcessRunner.h"
#include "platform/Workspace.h"

namespace lumora::platform {

// The freedesktop desktop: the user's processes as running applications (read from /proc;
// they carry no bundle identifier and cannot be brought forward from here), xdg-open for URLs
// and files, and the file manager's ShowItems call over the session bus, falling back to
// opening the folder.
//
// /proc has no launch or exit event, and reading it costs a stat and a read per process, while
// the bridge looks for Capture One at every script, ten times a second with the Lock armed.
// So a listing is kept for `listingLifetime` seconds and read again only when a caller finds
// it older: that is how late a launch or an exit of one of the system's processes can be
// seen. In-process applications (the simulated Capture One) are described afresh at every
// listing, as before.
class LinuxWorkspace final : public Workspace {
public:
    static constexpr double listingLifetime = 2;

    struct Tools {
        std::filesystem::path shell = "/bin/sh";
        std::filesystem::path xdgOpen = "xdg-open";
        std::filesystem::path gdbus = "/usr/bin/gdbus";
        std::filesystem::path procRoot = "/proc";
    };

    explicit LinuxWorkspace(ProcessRunner& processRunner);
    LinuxWorkspace(ProcessRunner& processRunner, Tools tools);
    // The kept listing ages on this clock.
    LinuxWorkspace(ProcessRunner& processRunner, const Clock& clock, Tools tools);

    bool openURL(std::string_view url) override;
    bool openFile(const std::filesystem::path& file) override;
    bool revealInFileManager(const std::vector<std::filesystem::path>& items) override;

    // "file://" and the absolute path with every byte outside the unreserved characters and
    // "/" percent-encoded, so that it can stand inside any quoting.
    static std::string fileURI(const std::filesystem::path& path);

protected:
    std::vector<RunningApplication> systemApplications() const override;
    bool activateSystemApplication(std::int32_t processID) override;

private:
    bool open(const std::string& target);
    std::vector<RunningApplication> readProcesses() const;

    ProcessRunner& processRunner_;
    SystemClock systemClock_;
    const Clock& clock_;
    Tools tools_;
    // Guards the kept listing; a caller that finds it fresh takes only this lock.
    mutable std::mutex listingMutex_;
    mutable std::shared_ptr<const std::vector<RunningApplication>> listing_;
    mutable double listedAt_ = 0;
    // One reader of /proc at a time: callers that find the listing old while another reads
    // wait for that reading instead of making their own. Launches are announced under it, so
    // that they are announced in the order the readings were made.
    mutable std::mutex readingMutex_;
};

}  // namespace lumora::platform
