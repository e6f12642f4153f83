/*
 * Runs the script that shows the export tool tab and reports success only when the trimmed reply
 * is exactly "OK".
 */
#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "text/Text.h"

namespace lumora {

bool CaptureOneService::showExportToolTab(std::string_view bundleIdentifier) const {
    auto reply = runAppleScript(scripts::showExportToolTabScript(bundleIdentifier), 1);
    return reply && text::trimmedWhiteSpace(*reply) == "OK";
}

}  // namespace lumora
