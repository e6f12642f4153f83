#include <memory>

#include "ui/gallery/ViewGallery.h"
#include "ui/shell/DockShellView.h"

namespace lumora::testing {
namespace {

using StripGallery = ViewGallery;

TEST_F(StripGallery, StripWithASession) {
    openSession("Morning Shoot");
    auto& viewModel = open();
    ui::DockShellView shell(viewModel, runLoop, notifications, [] {});
    shell.resize(1460, 82);
    shell.show();
    save(shell, "strip");
}

}  // namespace
}  // namespace lumora::testing
