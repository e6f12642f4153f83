#pragma once

#include <filesystem>
#include <vector>

namespace lumora::platform {

class Workspace;

// Hands files to the desktop for sending. AirDrop has no Linux counterpart: its stand-in
// shows the prepared files selected in the file manager, from where the user sends them.
class SharingService {
public:
    virtual ~SharingService() = default;
    // False when no sharing service answers; the files stay where they are.
    virtual bool shareViaAirDrop(const std::vector<std::filesystem::path>& files) = 0;
};

// The stand-in over the desktop's file manager; unavailable when no file manager answers.
class FileManagerSharingService final : public SharingService {
public:
    explicit FileManagerSharingService(Workspace& workspace) : workspace_(workspace) {}
    bool shareViaAirDrop(const std::vector<std::filesystem::path>& files) override;

private:
    Workspace& workspace_;
};

}  // namespace lumora::platform
