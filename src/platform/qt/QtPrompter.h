#pragma once

#include "platform/Prompter.h"

namespace lumora::platform {

// Alerts as application-modal Qt dialogs: the message in bold, the informative text below it,
// the accessory (text field, label or pop-up list) under that and the buttons in their order,
// the first one the default.
class QtPrompter final : public Prompter {
public:
    AlertResponse runModal(const Alert& alert) override;
};

}  // namespace lumora::platform
