#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace lumora::platform {

// A desktop for tests: the system's applications are whatever the test lists, and opening or
// revealing only records the request.
class FakeWorkspace final : public Workspace {
public:
    FakeWorkspace();

    // Announces the applications that were not listed before as launched.
    void setSystemApplications(std::vector<RunningApplication> applications);
    // Makes every request to open or reveal fail from now on.
    void setRequestsFail(bool fail);

    bool openURL(std::string_view url) override;
    bool openFile(const std::filesystem::path& file) override;
    bool revealInFileManager(const std::vector<std::filesystem::path>& items) override;

    std::vector<std::string> openedURLs() const;
    std::vector<std::filesystem::path> openedFiles() const;
    std::vector<std::vector<std::filesystem::path>> revealedItems() const;
    std::vector<std::int32_t> activatedProcessIDs() const;

protected:
    std::vector<RunningApplication> systemApplications() const override;
    bool activateSystemApplication(std::int32_t processID) override;

private:
    mutable std::mutex mutex_;
    std::vector<RunningApplication> systemApplications_;
    bool requestsFail_ = false;
    std::vector<std::string> openedURLs_;
    std::vector<std::filesystem::path> openedFiles_;
    std::vector<std::vector<std::filesystem::path>> revealedItems_;
    std::vector<std::int32_t> activatedProcessIDs_;
};

}  // namespace lumora::platform
