/*
 * Builds the inputs of a folder-tree popover from the view model, with `capture` picking the
 * capture or the output side of each pair. The state is read when the function is called, while
 * the actions go back to the view model when they run. They hold it by reference, so it must
 * outlive the returned inputs.
 */
#include "ui/folders/SessionFolderTreeInputs.h"

#include <filesystem>

#include "platform/Workspace.h"
#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

FolderTreePopover::Inputs sessionFolderTreeInputs(DockViewModel& viewModel, bool capture,
                                                  std::function<void()> picked) {
    auto& folders = viewModel.folders();
    const auto& state = folders.state();
    // With `capture` false, for example, the title is "Output Folder", the name opened by default
    // is "output", and the selects total is neither asked for nor shown.
    return {
        .title = capture ? "Capture Folder" : "Output Folder",
        .nodes = capture ? state.captureTree : state.outputTree,
        .selectedPath =
            capture ? state.sessionSummary.capturePath : state.sessionSummary.outputPath,
        .formatCount = capture ? state.sessionSummary.capture : state.sessionSummary.output,
        .showsSelectsTotal = capture,
        .selectsTotal = capture ? folders.captureSelectsTotal() : std::nullopt,
        .defaultOpenFolderNames = {capture ? "capture" : "output"},
        .reset =
            [&viewModel, capture] {
                if (capture) {
                    viewModel.folders().setCaptureFolderPath(std::nullopt);
                } else {
                    viewModel.folders().setOutputFolderPath(std::nullopt);
                }
            },
        .select =
            [&viewModel, capture, picked = std::move(picked)](const std::string& path) {
                // The new folder redraws the popover with new inputs, which replace this very
                // action and the row's path: what it still needs is copied first.
                auto& folders = viewModel.folders();
                const auto done = picked;
                std::string chosen = path;
                if (capture) {
                    // From here on this closure may be gone, so only locals are used. `folders`
                    // stays usable because it refers to the view model's object, not to anything
                    // captured.
                    folders.setCaptureFolderPath(std::move(chosen));
                } else {
                    folders.setOutputFolderPath(std::move(chosen));
                }
                // `picked` may be empty, and calling an empty std::function throws.
                if (done) {
                    done();
                }
            },
        .showFolderInCaptureOne =
            [&viewModel](const std::string& path) {
                viewModel.folders().showFolderInCaptureOne(path);
            },
        .reveal =
            [&viewModel](const std::string& path) {
                viewModel.systemWorkspace().revealInFileManager({std::filesystem::path(path)});
            },
        .accent = toQColor(accentColor(viewModel.settings().state().orvoSettings.themeColor)),
    };
}

}  // namespace lumora::ui
