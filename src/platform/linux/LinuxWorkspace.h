#pragma once

#include <filesystem>
#include <string>

#include "platform/ProcessRunner.h"
#include "platform/Workspace.h"

namespace lumora::platform {

// The freedesktop desktop: the user's processes as running applications (read from /proc;
// they carry no bundle identifier and cannot be brought forward from here), xdg-open for URLs
// and files, and the file manager's ShowItems call over the session bus, falling back to
// opening the folder.
class LinuxWorkspace final : public Workspace {
public:
    struct Tools {
        std::filesystem::path shell = "/bin/sh";
        std::filesystem::path xdgOpen = "xdg-open";
        std::filesystem::path gdbus = "/usr/bin/gdbus";
        std::filesystem::path procRoot = "/proc";
    };

    explicit LinuxWorkspace(ProcessRunner& processRunner);
    LinuxWorkspace(ProcessRunner& processRunner, Tools tools);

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

    ProcessRunner& processRunner_;
    Tools tools_;
};

}  // namespace lumora::platform
