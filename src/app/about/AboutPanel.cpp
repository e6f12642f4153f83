/*
 * Fills the About panel's version texts from the bundle, leaving the defaults where a value is
 * absent.
 */
#include "app/about/AboutPanel.h"

namespace lumora {

AboutPanelContent AboutPanelContent::fromBundle(const BundleInfo& bundle) {
    AboutPanelContent content;
    if (bundle.shortVersion) {
        content.version = *bundle.shortVersion;
    }
    if (bundle.buildVersion) {
        content.build = *bundle.buildVersion;
    }
    return content;
}

// With version "2.3" and no build: "Version 2.3 (1)".
std::string AboutPanelContent::versionLine() const {
    return "Version " + version + " (" + build + ")";
}

}  // namespace lumora
