/*
 * Derives the folder and file names for one style save from the session, the Set and a new
 * identifier.
 */
#include "adjust/ManagedCaptureOneStyleContext.h"

#include "adjust/AdjustmentAssetStore.h"
#include "adjust/ManagedCaptureOneStyleStore.h"
#include "text/Text.h"

namespace lumora {

ManagedCaptureOneStyleContext ManagedCaptureOneStyleContext::forSet(
    int setSlot, const std::optional<std::string>& sessionName, std::string_view labelStyle,
    std::string_view setName, const Uuid& newID) {
    std::optional<std::string> namedSession;
    if (sessionName) {
        auto trimmed = text::trimmedWhiteSpace(*sessionName);
        // Compared after trimming and with exact case, so " No Session " also counts as no
        // session.
        if (!trimmed.empty() && trimmed != "No Session") {
            namedSession = std::move(trimmed);
        }
    }
    const auto styleName = setStyleName(setSlot, labelStyle, setName);
    ManagedCaptureOneStyleContext context;
    context.setSlot = setSlot;
    context.sessionFolderName = lumora::sessionFolderName(namedSession);
    // For slot 3, "look", "Beauty" and session "Spring" this gives "LOOK 3 - Beauty - " plus the
    // identifier; the native name becomes "Spring - LOOK 3 - Beauty".
    context.managedStyleName = styleName + " - " + newID.string();
    context.nativeStyleName = sanitizedFileName(context.sessionFolderName + " - " + styleName);
    return context;
}

}  // namespace lumora
