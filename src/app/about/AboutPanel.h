#pragma once

#include <optional>
#include <string>

#include "ui/ThemePalette.h"

namespace lumora {

// The version values the application carries, each absent when the build did not set it.
struct BundleInfo {
    std::optional<std::string> shortVersion;
    std::optional<std::string> buildVersion;

    bool operator==(const BundleInfo&) const = default;
};

// What the About panel shows; the texts are the panel's own.
struct AboutPanelContent {
    static constexpr const char* title = "About Lumora";
    static constexpr const char* wordmark = "LUMORA";
    static constexpr const char* tagline = "Studio lumora for tethered capture";
    static constexpr const char* productName = "Lumora";
    static constexpr const char* copyright = "Copyright \u00a9 2026 Lumora. All rights reserved.";
    static constexpr const char* notice =
        "Lumora is designed to assist professional tethered Capture One workflows. Capture One "
        "is a trademark of its respective owner.";
    static constexpr const char* creditsTitle = "Credits";
    static constexpr const char* authorCredit = "Designed and built by the Lumora team.";
    static constexpr const char* updatesCredit =
        "Software updates are delivered by your system's package manager.";

    std::string version = "1.0";
    std::string build = "1";
    // The theme's accent, which fills the Close button.
    SrgbColor accentColor;

    // A missing version reads "1.0", a missing build "1".
    static AboutPanelContent fromBundle(const BundleInfo& bundle);
    // "Version 1.0 (1)".
    std::string versionLine() const;

    bool operator==(const AboutPanelContent&) const = default;
};

// The About panel as the application delegate keeps it: closing it with its title-bar button
// only hides it; its own Close button calls the callback it was built with.
class AboutPanel {
public:
    virtual ~AboutPanel() = default;
    // Shows the panel, makes it key and brings it to the front.
    virtual void makeKeyAndOrderFront() = 0;
    // Takes it off the screen as it is.
    virtual void orderOut() = 0;
    virtual void close() = 0;
};

}  // namespace lumora
