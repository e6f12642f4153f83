#include "model/CaptureOneAdjustState.h"

#include "model/StoredJson.h"
#include "text/Text.h"

namespace lumora {

std::string_view captureOneAdjustToolTitle(CaptureOneAdjustTool tool) {
    switch (tool) {
        case CaptureOneAdjustTool::styles:
            return "Styles";
        case CaptureOneAdjustTool::guides:
            return "Guides";
        case CaptureOneAdjustTool::overlays:
            return "Overlays";
        case CaptureOneAdjustTool::exports:
            return "Export Recipes";
    }
    return "";
}

namespace {

template <typename Value, typename NameOf>
void readBank(const Json& json, std::string_view bankKey, std::string_view legacyKey,
              AdjustmentPresetBank<Value>& bank, NameOf nameOf) {
    // A bank key that is present, even as null, means the file is of the current form.
    if (json.contains(bankKey)) {
        readField(json, bankKey, bank);
        return;
    }
    std::optional<Value> legacy;
    readField(json, legacyKey, legacy);
    if (legacy) {
        auto name = nameOf(*legacy);
        bank.add(std::move(*legacy), name, CaptureOneAdjustState::legacyEntryID());
    }
}

template <typename Value>
void writeBank(Json& json, std::string_view bankKey, std::string_view legacyKey,
               const AdjustmentPresetBank<Value>& bank) {
    writeField(json, bankKey, bank);
    if (const auto* selected = bank.selectedEntry()) {
        writeField(json, legacyKey, selected->value);
    }
}

}  // namespace

const CaptureOneAdjustState& CaptureOneAdjustState::empty() {
    static const CaptureOneAdjustState emptyState;
    return emptyState;
}

const Uuid& CaptureOneAdjustState::legacyEntryID() {
    static const Uuid id = *Uuid::parse("00000000-0000-4000-8000-000000000001");
    return id;
}

void to_json(Json& json, const CaptureOneAdjustState& state) {
    json = Json::object();
    writeBank(json, "styles", "savedStyle", state.styles);
    writeBank(json, "guides", "savedGuides", state.guides);
    writeBank(json, "overlays", "savedOverlay", state.overlays);
    writeBank(json, "exports", "savedExportRecipes", state.exports);
}

void from_json(const Json& json, CaptureOneAdjustState& state) {
    if (!json.is_object()) {
        throw DecodeError("adjust state is not an object");
    }
    CaptureOneAdjustState decoded;
    readBank(json, "styles", "savedStyle", decoded.styles,
             [](const SavedStyleReference& style) { return style.displayName(); });
    readBank(json, "guides", "savedGuides", decoded.guides,
             [](const SavedGuidesReference& guides) { return guides.displayName(); });
    readBank(json, "overlays", "savedOverlay", decoded.overlays,
             [](const SavedOverlayReference& overlay) { return overlay.displayName(); });
    readBank(json, "exports", "savedExportRecipes", decoded.exports,
             [](const SavedExportRecipesReference& recipes) { return recipes.summary(); });
    state = std::move(decoded);
}

}  // namespace lumora
