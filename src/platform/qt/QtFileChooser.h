#pragma once

#include "platform/FileChooser.h"

namespace lumora::platform {

// Panels as Qt's own file dialogs (not the desktop's, so they look and behave alike on every
// desktop and offscreen), opened with `open()`: never a nested event loop.
class QtFileChooser final : public FileChooser {
public:
    DismissChooser choose(const FileChooserRequest& request, Chosen chosen) override;
};

}  // namespace lumora::platform
