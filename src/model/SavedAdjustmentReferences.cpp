#include "model/SavedAdjustmentReferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "model/detail/CanonicalText.h"
#include "text/Text.h"

namespace lumora {

namespace {

using detail::sameText;

// The last path component without its extension ("/Shots/A_001.CR3" gives "A_001").
std::string baseName(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::filesystem::path(std::string(path)).stem().string();
}

void readTrimmed(const Json& json, std::string_view key, std::string& member) {
    readField(json, key, member);
    member = text::trimmedWhiteSpace(member);
}

}  // namespace

bool SavedStyleReference::isEmpty() const {
    return variantID.empty() && imagePath.empty() && imageName.empty() && styleName.empty() &&
           styleFilePath.empty();
}

std::string SavedStyleReference::displayName() const {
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
    return "Saved Style";
}

bool SavedStyleReference::operator==(const SavedStyleReference& other) const {
    return sameText(variantID, other.variantID) && sameText(imagePath, other.imagePath) &&
           sameText(imageName, other.imageName) && sameText(styleName, other.styleName) &&
           sameText(styleFilePath, other.styleFilePath) &&
           sameText(sourceStyleFilePath, other.sourceStyleFilePath) &&
           sameText(displayNameOverride, other.displayNameOverride);
}

void to_json(Json& json, const SavedStyleReference& style) {
    json = Json::object();
    writeField(json, "variantID", style.variantID);
    writeField(json, "imagePath", style.imagePath);
    writeField(json, "imageName", style.imageName);
    writeField(json, "styleName", style.styleName);
    writeField(json, "styleFilePath", style.styleFilePath);
    writeField(json, "sourceStyleFilePath", style.sourceStyleFilePath);
    writeField(json, "displayNameOverride", style.displayNameOverride);
}

void from_json(const Json& json, SavedStyleReference& style) {
    SavedStyleReference decoded;
    readTrimmed(json, "variantID", decoded.variantID);
    readTrimmed(json, "imagePath", decoded.imagePath);
    readTrimmed(json, "imageName", decoded.imageName);
    readTrimmed(json, "styleName", decoded.styleName);
    readTrimmed(json, "styleFilePath", decoded.styleFilePath);
    readTrimmed(json, "sourceStyleFilePath", decoded.sourceStyleFilePath);
    readTrimmed(json, "displayNameOverride", decoded.displayNameOverride);
    style = std::move(decoded);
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
    return sameText(edge, other.edge) && sameText(units, other.units) && distance == other.distance;
}

void to_json(Json& json, const SavedGuideDefinition& guide) {
    json = Json::object();
    writeField(json, "edge", guide.edge);
    writeField(json, "units", guide.units);
    writeField(json, "distance", guide.distance);
}

void from_json(const Json& json, SavedGuideDefinition& guide) {
    SavedGuideDefinition decoded;
    requireField(json, "edge", decoded.edge);
    requireField(json, "units", decoded.units);
    requireField(json, "distance", decoded.distance);
    guide = std::move(decoded);
}

std::string SavedGuidesReference::displayName() const {
    if (!name.empty()) {
        return name;
    }
    if (!filePath.empty()) {
        return baseName(filePath);
    }
    const auto count = guides.size();
    if (count == 0) {
        return visible ? "Guides visible" : "Guides hidden";
    }
    const auto counted = count == 1 ? std::string("1 Guide") : fmt::format("{} Guides", count);
    return visible ? counted : counted + " hidden";
}

bool SavedGuidesReference::operator==(const SavedGuidesReference& other) const {
    return visible == other.visible && followCrop == other.followCrop && color == other.color &&
           guides == other.guides && sameText(name, other.name) &&
           sameText(filePath, other.filePath);
}

void to_json(Json& json, const SavedGuidesReference& guides) {
    json = Json::object();
    writeField(json, "visible", guides.visible);
    writeField(json, "followCrop", guides.followCrop);
    writeField(json, "color", guides.color);
    writeField(json, "guides", guides.guides);
    writeField(json, "name", guides.name);
    writeField(json, "filePath", guides.filePath);
}

void from_json(const Json& json, SavedGuidesReference& guides) {
    SavedGuidesReference decoded;
    readField(json, "visible", decoded.visible);
    readField(json, "followCrop", decoded.followCrop);
    readField(json, "color", decoded.color);
    readField(json, "guides", decoded.guides);
    readTrimmed(json, "name", decoded.name);
    readTrimmed(json, "filePath", decoded.filePath);
    guides = std::move(decoded);
}

std::string SavedOverlayReference::displayName() const {
    if (!name.empty()) {
        return name;
    }
    for (const std::string* path : {&filePath, &imagePath}) {
        if (!path->empty()) {
            return baseName(*path);
        }
    }
    return visible ? "Overlay visible" : "Overlay hidden";
}

bool SavedOverlayReference::operator==(const SavedOverlayReference& other) const {
    return visible == other.visible && followCrop == other.followCrop &&
           sameText(imagePath, other.imagePath) && opacity == other.opacity &&
           scale == other.scale && horizontalPosition == other.horizontalPosition &&
           verticalPosition == other.verticalPosition && sameText(name, other.name) &&
           sameText(filePath, other.filePath);
}

void to_json(Json& json, const SavedOverlayReference& overlay) {
    json = Json::object();
    writeField(json, "visible", overlay.visible);
    writeField(json, "followCrop", overlay.followCrop);
    writeField(json, "imagePath", overlay.imagePath);
    writeField(json, "opacity", overlay.opacity);
    writeField(json, "scale", overlay.scale);
    writeField(json, "horizontalPosition", overlay.horizontalPosition);
    writeField(json, "verticalPosition", overlay.verticalPosition);
    writeField(json, "name", overlay.name);
    writeField(json, "filePath", overlay.filePath);
}

void from_json(const Json& json, SavedOverlayReference& overlay) {
    SavedOverlayReference decoded;
    readField(json, "visible", decoded.visible);
    readField(json, "followCrop", decoded.followCrop);
    readTrimmed(json, "imagePath", decoded.imagePath);
    readField(json, "opacity", decoded.opacity);
    readField(json, "scale", decoded.scale);
    readField(json, "horizontalPosition", decoded.horizontalPosition);
    readField(json, "verticalPosition", decoded.verticalPosition);
    readTrimmed(json, "name", decoded.name);
    readTrimmed(json, "filePath", decoded.filePath);
    overlay = std::move(decoded);
}

std::string SavedExportRecipesReference::summary() const {
    if (recipeNames.empty()) {
        return "none saved";
    }
    if (recipeNames.size() == 1) {
        return recipeNames.front();
    }
    return fmt::format("{} recipes", recipeNames.size());
}

bool SavedExportRecipesReference::operator==(const SavedExportRecipesReference& other) const {
    return detail::sameTexts(recipeNames, other.recipeNames);
}

void to_json(Json& json, const SavedExportRecipesReference& recipes) {
    json = Json::object();
    writeField(json, "recipeNames", recipes.recipeNames);
}

void from_json(const Json& json, SavedExportRecipesReference& recipes) {
    SavedExportRecipesReference decoded;
    requireField(json, "recipeNames", decoded.recipeNames);
    recipes = std::move(decoded);
}

std::vector<std::string> uniqueTrimmedNames(const std::vector<std::string>& names) {
    std::vector<std::string> unique;
    for (const auto& name : names) {
        auto trimmed = text::trimmedWhiteSpace(name);
        if (trimmed.empty() || std::find(unique.begin(), unique.end(), trimmed) != unique.end()) {
            continue;
        }
        unique.push_back(std::move(trimmed));
    }
    return unique;
}

}  // namespace lumora
