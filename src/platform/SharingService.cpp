#include "platform/SharingService.h"

#include "platform/Workspace.h"

namespace lumora::platform {

bool FileManagerSharingService::shareViaAirDrop(const std::vector<std::filesystem::path>& files) {
    return workspace_.revealInFileManager(files);
}

}  // namespace lumora::platform
