#pragma once

#include <QWidget>

#include "ui/references/HubCapsuleButton.h"
#include "workspace/references/ReferenceLibraryController.h"

namespace lumora {
class DockViewModel;
}

namespace lumora::ui {

// "Add..." beside a library's drop: it opens the file chooser and adds the chosen file as a drop
// of it would, so the library fills from the keyboard or a screen reader too. A panel still open
// as the button goes is closed with it.
HubCapsuleButton* makeHubAddFileButton(DockViewModel& viewModel, ReferenceLibraryKind kind,
                                       QWidget* parent = nullptr);

}  // namespace lumora::ui
