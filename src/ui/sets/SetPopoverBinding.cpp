/*
 * Fills and drives two popovers: one receives new content on each showing, the other keeps a
 * single content whose visibility follows a flag in the view model's set texts. Clicks and closes
 * write only that flag; presenting the notes popover from it is left to the caller.
 */
#include "ui/sets/SetPopoverBinding.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "ui/kit/Popover.h"
#include "ui/sets/SetNotesPopover.h"
#include "ui/sets/SetPopover.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

void presentSetPopover(Popover& popover, DockViewModel& viewModel, platform::RunLoop& runLoop,
                       bool shown, std::function<void()> close) {
    if (!shown) {
        popover.setPresented(false);
        return;
    }
    popover.setContent(new SetPopover(viewModel, runLoop, std::move(close)));
    popover.setPresented(true);
}

void bindSetNotesPopover(Popover& popover, QAbstractButton& button, DockViewModel& viewModel) {
    auto& texts = viewModel.setTexts();
    auto* notes = new SetNotesPopover(viewModel);
    popover.setContent(notes);
    // A photographer types the camera height at once; the fields take the focus as it opens.
    popover.setStartingControl([notes] { return &notes->cameraHeightField(); });
    popover.setOpenFlagWriter([&texts](bool open) {
        // A report that already matches the flag is dropped, so a popover closed because the flag
        // went false does not write it a second time.
        if (texts.state().isSetNotesPopoverOpen != open) {
            texts.setSetNotesPopoverOpen(open);
        }
    });
    QObject::connect(&button, &QAbstractButton::clicked, &popover, [&texts] {
        texts.setSetNotesPopoverOpen(!texts.state().isSetNotesPopoverOpen);
    });
}

}  // namespace lumora::ui
