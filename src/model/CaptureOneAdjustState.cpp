#include "model/CaptureOneAdjustState.h"

#include "model/StoredJson.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::size_t maximumEntryNameLength = 120;

// The first `limit` user-perceived characters of the text.
std::string leadingCharacters(const std::string& text, std::size_t limit) {
    if (text::graphemeCount(text) <= limit) {
        return text;
    }
    // Grow code point by code point; the prefix that holds `limit` characters ends where one
    // more code point would start the next character.
    std::size_t end = 0;
    std::size_t kept = 0;
    while (end < text.size()) {
        std::size_t next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        if (text::graphemeCount(std::string_view(text).substr(0, next)) > limit) {
            break;
        }
        kept = next;
        end = next;
    }
    return text.substr(0, kept);
}

std::string legacyEntryName(const std::string& derivedName) {
    const auto name =
        leadingCharacters(text::trimmedWhiteSpace(derivedName), maximumEntryNameLength);
    return name.empty() ? "Untitled" : name;
}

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
        const auto& id = CaptureOneAdjustState::legacyEntryID();
        bank.entries.push_back({id, legacyEntryName(nameOf(*legacy)), std::move(*legacy)});
        bank.selectedID = id;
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
