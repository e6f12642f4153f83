#pragma once

#include <string>
#include <vector>

#include "model/JsonFwd.h"

// The Capture One adjustments a Set can keep, one record per Adjust tool. Texts compare as
// canonically equivalent Unicode. Reading trims every text field of white space and line
// breaks, except guide edges and units and export recipe names, which are kept as stored.
namespace lumora {

// A style saved from Capture One.
struct SavedStyleReference {
    // The image variant the style was saved from.
    std::string variantID;
    std::string imagePath;
    std::string imageName;
    std::string styleName;
    // The style file that is applied: the stored copy once the style is kept.
    std::string styleFilePath;
    // The style file as Capture One wrote it.
    std::string sourceStyleFilePath;
    // Shown in place of every other name when not empty.
    std::string displayNameOverride;

    // Names nothing: the variant, image, style and style file are all empty.
    bool isEmpty() const;
    std::string displayName() const;

    bool operator==(const SavedStyleReference& other) const;
};

void to_json(Json& json, const SavedStyleReference& style);
void from_json(const Json& json, SavedStyleReference& style);

// One guide, measured from an edge in Capture One's units.
struct SavedGuideDefinition {
    // As Capture One names it, such as "top" or "left".
    std::string edge;
    // As Capture One names it, such as "millimeters" or "percent".
    std::string units;
    double distance = 0;

    // "<edge>|<units>|<distance>", the distance in its shortest exact form ("12.0" for 12).
    std::string id() const;

    bool operator==(const SavedGuideDefinition& other) const;
};

void to_json(Json& json, const SavedGuideDefinition& guide);
// All three keys are required.
void from_json(const Json& json, SavedGuideDefinition& guide);

// The guide settings of Capture One's current document.
struct SavedGuidesReference {
    bool visible = false;
    // Guides measured relative to the crop.
    bool followCrop = false;
    // As Capture One reports it.
    int color = 0;
    std::vector<SavedGuideDefinition> guides;
    // The guide preset's name; may be empty.
    std::string name;
    // The guide preset file written for it; may be empty.
    std::string filePath;

    std::string displayName() const;

    bool operator==(const SavedGuidesReference& other) const;
};

void to_json(Json& json, const SavedGuidesReference& guides);
void from_json(const Json& json, SavedGuidesReference& guides);

// Capture One's overlay settings and the image they use.
struct SavedOverlayReference {
    bool visible = false;
    bool followCrop = false;
    // The stored copy of the overlay image.
    std::string imagePath;
    double opacity = 100;
    double scale = 100;
    double horizontalPosition = 0;
    double verticalPosition = 0;
    std::string name;
    std::string filePath;

    std::string displayName() const;

    bool operator==(const SavedOverlayReference& other) const;
};

void to_json(Json& json, const SavedOverlayReference& overlay);
void from_json(const Json& json, SavedOverlayReference& overlay);

// The export recipes that were enabled, in Capture One's order.
struct SavedExportRecipesReference {
    std::vector<std::string> recipeNames;

    // "none saved", the one name, or "<n> recipes".
    std::string summary() const;

    bool operator==(const SavedExportRecipesReference& other) const;
};

void to_json(Json& json, const SavedExportRecipesReference& recipes);
// "recipeNames" is required.
void from_json(const Json& json, SavedExportRecipesReference& recipes);

// Each name trimmed; blank names and repeats (compared exactly) dropped; first appearance
// order kept.
std::vector<std::string> uniqueTrimmedNames(const std::vector<std::string>& names);

}  // namespace lumora
