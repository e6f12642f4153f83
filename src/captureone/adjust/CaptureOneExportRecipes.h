#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "captureone/accessibility/ToolPanelAutomation.h"
#include "platform/Workspace.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;
class CaptureOneMenus;

// The export recipes checked in Capture One's Export tool.
class CaptureOneExportRecipes final {
public:
    // The names, or a message when they could not be read (then no names).
    struct EnabledExportRecipeNames {
        std::vector<std::string> names;
        std::optional<std::string> message;

        bool operator==(const EnabledExportRecipeNames&) const = default;
    };
    struct ExportRecipeRestoreOutcome {
        enum class Kind { done, failed, listNotFound };
        Kind kind = Kind::done;
        // The message of `failed`.
        std::optional<std::string> message;

        static ExportRecipeRestoreOutcome done() { return {}; }
        static ExportRecipeRestoreOutcome failed(std::string text) {
            return {Kind::failed, std::move(text)};
        }
        static ExportRecipeRestoreOutcome listNotFound() { return {Kind::listNotFound, {}}; }

        bool operator==(const ExportRecipeRestoreOutcome&) const = default;
    };

    CaptureOneExportRecipes(BridgeContext& context, CaptureOneAutomation& automation,
                            CaptureOneMenus& menus)
        : context_(context), automation_(automation), menus_(menus) {}

    // The checked recipes of the Export tool, else the enabled ones by script.
    EnabledExportRecipeNames enabledExportRecipeNames();
    // Checks exactly these recipes in the Export tool; none on success, else the message.
    std::optional<std::string> applySavedExportRecipes(const std::vector<std::string>& recipeNames);
    // The recipe rows of the Export tool (group headings left out); with `expand` a collapsed
    // recipe list is opened first.
    std::vector<ExportRecipeUIRow> exportRecipeRows(const platform::RunningApplication& application,
                                                    bool expand);
    ExportRecipeRestoreOutcome restoreCheckedExportRecipes(
        const std::vector<std::string>& recipeNames,
        const platform::RunningApplication& application);
    // True when Capture One shows the current document's Export tool tab.
    bool showExportToolTab(std::string_view bundleIdentifier) const;

private:
    BridgeContext& context_;
    CaptureOneAutomation& automation_;
    CaptureOneMenus& menus_;
};

}  // namespace lumora
