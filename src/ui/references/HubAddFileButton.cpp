/*
 * Builds a button that opens a file chooser for one library kind and hands the chosen path to the
 * view model's references. The click handler and the destroyed handler share one dismiss function,
 * so a further click or the end of the button dismisses the chooser opened before. The view model
 * is captured by reference and must outlive the button.
 */
#include "ui/references/HubAddFileButton.h"

#include <memory>

#include "platform/FileChooser.h"
#include "ui/kit/QtColors.h"
#include "ui/references/HubCapsuleButton.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

platform::FileChooserRequest addFileRequest(ReferenceLibraryKind kind) {
    const bool callSheet = kind == ReferenceLibraryKind::callSheets;
    return platform::FileChooserRequest{
        .kind = platform::FileChooserRequest::Kind::file,
        .title = callSheet ? "Add Call Sheet" : "Add Shot List",
        .message = callSheet ? "Choose a call sheet to add." : "Choose a shot-list file to add.",
        .prompt = "Add",
    };
}

}  // namespace

HubCapsuleButton* makeHubAddFileButton(DockViewModel& viewModel, ReferenceLibraryKind kind,
                                       QWidget* parent) {
    auto* button = new HubCapsuleButton({.text = QStringLiteral("Add..."),
                                         .foreground = white(0.84),
                                         .fill = white(0.1),
                                         .hairlineOpacity = 0.12,
                                         .symbol = "plus",
                                         .horizontalPadding = 9},
                                        parent);
    button->setAccessibleName(QString::fromStdString(addFileRequest(kind).title));
    // Shared ownership keeps the function alive for the destroyed handler, whichever lambda is
    // released first.
    auto dismiss = std::make_shared<platform::DismissChooser>();
    QObject::connect(button, &QAbstractButton::clicked, button, [&viewModel, kind, dismiss] {
        // It is empty until the first click, and calling an empty std::function would throw.
        if (*dismiss) {
            (*dismiss)();
        }
        *dismiss = viewModel.fileChooser().choose(
            addFileRequest(kind), [&viewModel, kind](std::optional<std::filesystem::path> chosen) {
                // Without a path nothing was chosen, and the library stays as it is.
                if (chosen) {
                    viewModel.references().addFiles(kind, {*chosen});
                }
            });
    });
    QObject::connect(button, &QObject::destroyed, [dismiss] {
        if (*dismiss) {
            (*dismiss)();
        }
    });
    return button;
}

}  // namespace lumora::ui
