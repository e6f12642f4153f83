/*
 * Pictures the folder approval dialog twice, first without folders and then after two have been
 * picked through the fake chooser.
 */
#include <QPushButton>

#include "ui/gallery/ViewGallery.h"
#include "ui/mobile/HelperFolderApprovalDialog.h"

namespace lumora::testing {
namespace {

class MobileGallery : public ViewGallery {};

TEST_F(MobileGallery, FolderApprovalDialogEmptyAndWithFolders) {
    ui::HelperFolderApprovalDialog dialog("Studio iPhone", fileChooser, "/home/studio",
                                          [](auto) {});
    dialog.resize(520, 320);
    dialog.show();
    save(dialog, "mobile-folder-approval-empty");

    for (const auto* chosen : {"/media/studio/Shoot Drive/2026-12-17 Lookbook",
                               "/home/studio/Sessions/Lookbook Day 2"}) {
        // The chooser's answer is set before the click that asks for it, once per folder, so both
        // additions run without a real file dialog.
        fileChooser.answer(chosen);
        dialog.addButton()->click();
    }
    save(dialog, "mobile-folder-approval-folders");
    dialog.dismiss();
}

}  // namespace
}  // namespace lumora::testing
