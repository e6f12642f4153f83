/*
 * Gives each kind of saved adjustment its JSON form, its equality and the text it is shown or
 * identified by. A record's to_json and from_json share one field table, so their keys agree.
 * Fields listed through trimmedField lose surrounding white space when read, and the naming
 * methods benefit from that when they test for empty text. Reading builds a complete new record
 * before assigning it to the caller's, and a guides record holds its guide definitions as nested
 * records.
 */
#include "model/SavedAdjustmentReferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "model/StoredJson.h"
#include "model/detail/CanonicalText.h"
#include "text/Text.h"

namespace lumora {

namespace {

using detail::sameText;

// The last path component without its extension ("/Shots/A_001.CR3" gives "A_001").
std::string baseName(std::string_view path) {
    // A path ending in "/" has an empty last component, so "/Styles/Warm.costyle/" would give no
    // name without this; with it the result is "Warm". The size check leaves a lone "/" alone.
    // Only the last extension goes: "Look.v2.costyle" gives "Look.v2".
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::filesystem::path(std::string(path)).stem().string();
}

void trimWhiteSpace(std::string& text) {
    text = text::trimmedWhiteSpace(text);
}

// Stored text read without the white space around it.
template <typename Record>
StoredField<Record, std::string> trimmedField(std::string_view key, std::string Record::*member) {
    // Because of the trimming, a stored text of blanks reads as empty and the display name methods
    // pass over it. Text assigned directly in code does not go through this step.
    return {key, member, FieldRule::optional, &trimWhiteSpace};
}

}  // namespace

bool SavedStyleReference::isEmpty() const {
    // The source style file and the display name override do not count, so a record holding only
    // an override is empty even though displayName returns that override.
    return variantID.empty() && imagePath.empty() && imageName.empty() && styleName.empty() &&
           styleFilePath.empty();
}

std::string SavedStyleReference::displayName() const {
    // Names are tried before paths. With no override or style name, image name "A_001" is shown
    // even when the style file is "/Styles/Warm.costyle". The list holds pointers so that the
    // strings are not copied.
    for (const std::string* candidate : {&displayNameOverride, &styleName, &imageName}) {
        if (!candidate->empty()) {
            return *candidate;
        }
    }
    for (const std::string* path : {&styleFilePath, &imagePath}) {
        if (!path->empty()) {
            return baseName(*path);
        }
    }
    // Reached when only the variant or the source style file is set, or nothing at all.
    return "Saved Style";
}

bool SavedStyleReference::operator==(const SavedStyleReference& other) const {
    // An accented letter stored as one code point equals the same letter stored as base letter
    // plus combining accent, so a differently composed file name does not count as a change.
    return sameText(variantID, other.variantID) && sameText(imagePath, other.imagePath) &&
           sameText(imageName, other.imageName) && sameText(styleName, other.styleName) &&
           sameText(styleFilePath, other.styleFilePath) &&
           sameText(sourceStyleFilePath, other.sourceStyleFilePath) &&
           sameText(displayNameOverride, other.displayNameOverride);
}

const auto savedStyleReferenceFields = std::tuple{
    trimmedField("variantID", &SavedStyleReference::variantID),
    trimmedField("imagePath", &SavedStyleReference::imagePath),
    trimmedField("imageName", &SavedStyleReference::imageName),
    trimmedField("styleName", &SavedStyleReference::styleName),
    trimmedField("styleFilePath", &SavedStyleReference::styleFilePath),
    trimmedField("sourceStyleFilePath", &SavedStyleReference::sourceStyleFilePath),
    trimmedField("displayNameOverride", &SavedStyleReference::displayNameOverride),
};

void to_json(Json& json, const SavedStyleReference& style) {
    writeFields(json, style, savedStyleReferenceFields);
}

void from_json(const Json& json, SavedStyleReference& style) {
    style = decodedFields(json, savedStyleReferenceFields);
}

std::string SavedGuideDefinition::id() const {
    auto distanceText = fmt::format("{}", distance);
    // Whole numbers keep a ".0" so the text reads as a decimal, as earlier versions wrote it.
    if (distanceText.find_first_of(".eEn") == std::string::npos) {
        distanceText += ".0";
    }
    return edge + "|" + units + "|" + distanceText;
}

bool SavedGuideDefinition::operator==(const SavedGuideDefinition& other) const {
    // The distance is compared exactly, with no tolerance: 12 and 12.0001 are different guides.
    return sameText(edge, other.edge) && sameText(units, other.units) && distance == other.distance;
}

const auto savedGuideDefinitionFields = std::tuple{
    requiredField("edge", &SavedGuideDefinition::edge),
    requiredField("units", &SavedGuideDefinition::units),
    requiredField("distance", &SavedGuideDefinition::distance),
};

void to_json(Json& json, const SavedGuideDefinition& guide) {
    writeFields(json, guide, savedGuideDefinitionFields);
}

void from_json(const Json& json, SavedGuideDefinition& guide) {
    guide = decodedFields(json, savedGuideDefinitionFields);
}

std::string SavedGuidesReference::displayName() const {
    if (!name.empty()) {
        return name;
    }
    if (!filePath.empty()) {
        return baseName(filePath);
    }
    // Without a name or file the text is built from the count and visibility: one visible guide
    // gives "1 Guide", three hidden ones "3 Guides hidden". Zero is handled apart, so no text says
    // "0 Guides".
    const auto count = guides.size();
    if (count == 0) {
        return visible ? "Guides visible" : "Guides hidden";
    }
    const auto counted = count == 1 ? std::string("1 Guide") : fmt::format("{} Guides", count);
    return visible ? counted : counted + " hidden";
}

bool SavedGuidesReference::operator==(const SavedGuidesReference& other) const {
    // Guides are compared pairwise in order, each by its own equality, so the same guides in
    // another sequence make the records differ.
    return visible == other.visible && followCrop == other.followCrop && color == other.color &&
           guides == other.guides && sameText(name, other.name) &&
           sameText(filePath, other.filePath);
}

const auto savedGuidesReferenceFields = std::tuple{
    field("visible", &SavedGuidesReference::visible),
    field("followCrop", &SavedGuidesReference::followCrop),
    field("color", &SavedGuidesReference::color),
    field("guides", &SavedGuidesReference::guides),
    trimmedField("name", &SavedGuidesReference::name),
    trimmedField("filePath", &SavedGuidesReference::filePath),
};

void to_json(Json& json, const SavedGuidesReference& guides) {
    writeFields(json, guides, savedGuidesReferenceFields);
}

void from_json(const Json& json, SavedGuidesReference& guides) {
    guides = decodedFields(json, savedGuidesReferenceFields);
}

std::string SavedOverlayReference::displayName() const {
    if (!name.empty()) {
        return name;
    }
    // The overlay's file is preferred to its image: with "/Presets/Logo.xml" and
    // "/Images/mark.png" the name is "Logo". Visibility affects the text only when name and both
    // paths are empty.
    for (const std::string* path : {&filePath, &imagePath}) {
        if (!path->empty()) {
            return baseName(*path);
        }
    }
    return visible ? "Overlay visible" : "Overlay hidden";
}

bool SavedOverlayReference::operator==(const SavedOverlayReference& other) const {
    // Opacity, scale and position are compared exactly, so even a tiny rounding difference makes
    // two overlays unequal.
    return visible == other.visible && followCrop == other.followCrop &&
           sameText(imagePath, other.imagePath) && opacity == other.opacity &&
           scale == other.scale && horizontalPosition == other.horizontalPosition &&
           verticalPosition == other.verticalPosition && sameText(name, other.name) &&
           sameText(filePath, other.filePath);
}

const auto savedOverlayReferenceFields = std::tuple{
    field("visible", &SavedOverlayReference::visible),
    field("followCrop", &SavedOverlayReference::followCrop),
    trimmedField("imagePath", &SavedOverlayReference::imagePath),
    field("opacity", &SavedOverlayReference::opacity),
    field("scale", &SavedOverlayReference::scale),
    field("horizontalPosition", &SavedOverlayReference::horizontalPosition),
    field("verticalPosition", &SavedOverlayReference::verticalPosition),
    trimmedField("name", &SavedOverlayReference::name),
    trimmedField("filePath", &SavedOverlayReference::filePath),
};

void to_json(Json& json, const SavedOverlayReference& overlay) {
    writeFields(json, overlay, savedOverlayReferenceFields);
}

void from_json(const Json& json, SavedOverlayReference& overlay) {
    overlay = decodedFields(json, savedOverlayReferenceFields);
}

std::string SavedExportRecipesReference::summary() const {
    if (recipeNames.empty()) {
        return "none saved";
    }
    // A single name is returned as stored; from two on only the number is given, so ["Web",
    // "Print"] reads "2 recipes".
    if (recipeNames.size() == 1) {
        return recipeNames.front();
    }
    return fmt::format("{} recipes", recipeNames.size());
}

bool SavedExportRecipesReference::operator==(const SavedExportRecipesReference& other) const {
    return detail::sameTexts(recipeNames, other.recipeNames);
}

// An empty list is a valid value, meaning no recipes, so the key is required to keep a record
// without it from passing as one.
const auto savedExportRecipesReferenceFields = std::tuple{
    requiredField("recipeNames", &SavedExportRecipesReference::recipeNames),
};

void to_json(Json& json, const SavedExportRecipesReference& recipes) {
    writeFields(json, recipes, savedExportRecipesReferenceFields);
}

void from_json(const Json& json, SavedExportRecipesReference& recipes) {
    recipes = decodedFields(json, savedExportRecipesReferenceFields);
}

std::vector<std::string> uniqueTrimmedNames(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    for (const auto& name : names) {
        auto trimmed = text::trimmedWhiteSpace(name);
        // Trimming comes first so that blanks and padded repeats are recognised: [" Web ", "web",
        // "", "Web"] gives ["Web", "web"]. The match is byte for byte, unlike the records'
        // equality, so two differently composed spellings of one accented name both stay.
        // Searching the result list itself keeps the order, at a cost that grows with the square
        // of the number of names.
        if (trimmed.empty() || std::find(unique.begin(), unique.end(), trimmed) != unique.end()) {
            continue;
        }
        unique.push_back(std::move(trimmed));
    }
    return unique;
}

}  // namespace lumora
