#include "sim/documents/SimulatedSessionCatalogue.h"

#include <optional>
#include <unordered_set>
#include <utility>

#include "sim/catalogue/SimulatedCatalogue.h"

namespace lumora::sim {

namespace {

using Rows = SimulatedSessionCatalogueRows;

bool sameVariants(const std::vector<Rows::Variant>& written,
                  const std::vector<SimulatedVariant>& variants) {
    if (written.size() != variants.size()) {
        return false;
    }
    for (std::size_t index = 0; index < variants.size(); ++index) {
        if (written[index].rating != variants[index].rating ||
            written[index].colorTag != variants[index].colorTag) {
            return false;
        }
    }
    return true;
}

// One write's changes, taken into the rows only once the file kept them.
class CatalogueChanges {
public:
    CatalogueChanges(SimulatedCatalogue& catalogue, const std::filesystem::path& sessionFolder,
                     const Rows& rows)
        : catalogue_(catalogue), sessionFolder_(sessionFolder), rows_(rows) {}

    void write(const SimulatedImage& image, const Rows::Image* written) {
        Rows::Image next;
        next.file = image.file.native();
        const auto location = locationRow(image.file.parent_path());
        if (written == nullptr) {
            next.row = catalogue_.addImage(image.file.filename().string(), location);
        } else {
            next.row = written->row;
            next.variants = written->variants;
            if (written->file != next.file) {
                catalogue_.moveImage(next.row, image.file.filename().string(), location);
            }
        }
        if (written != nullptr && written->variants.size() == image.variants.size()) {
            // A rating or a colour tag changed: the rows stay, only their values change.
            for (std::size_t index = 0; index < image.variants.size(); ++index) {
                auto& row = next.variants[index];
                const auto& variant = image.variants[index];
                if (row.rating != variant.rating) {
                    catalogue_.setVariantRating(row.row, variant.rating);
                }
                if (row.colorTag != variant.colorTag) {
                    catalogue_.setVariantColorTag(row.row, variant.colorTag);
                }
                row.rating = variant.rating;
                row.colorTag = variant.colorTag;
            }
        } else if (written == nullptr || !sameVariants(written->variants, image.variants)) {
            if (written != nullptr) {
                catalogue_.removeVariants(next.row);
            }
            next.variants.clear();
            for (const auto& variant : image.variants) {
                next.variants.push_back(
                    {.row = catalogue_.addVariant(next.row, SimulatedCatalogue::Variant::rated(
                                                                variant.rating, variant.colorTag)),
                     .rating = variant.rating,
                     .colorTag = variant.colorTag});
            }
        }
        written_.emplace_back(image.identifier, std::move(next));
    }

    void remove(const std::string& identifier, const Rows::Image& written) {
        catalogue_.removeImage(written.row);
        removed_.push_back(identifier);
    }

    void takeInto(Rows& rows) {
        for (auto& [folder, row] : locations_) {
            rows.locations[folder] = row;
        }
        for (const auto& identifier : removed_) {
            rows.images.erase(identifier);
        }
        for (auto& [identifier, image] : written_) {
            rows.images[identifier] = std::move(image);
        }
        rows.written = true;
    }

private:
    std::int64_t locationRow(const std::filesystem::path& folder) {
        const auto& key = folder.native();
        if (const auto known = rows_.locations.find(key); known != rows_.locations.end()) {
            return known->second;
        }
        if (const auto added = locations_.find(key); added != locations_.end()) {
            return added->second;
        }
        const auto row = catalogue_.folderLocation(sessionFolder_, folder);
        locations_.emplace(key, row);
        return row;
    }

    SimulatedCatalogue& catalogue_;
    const std::filesystem::path& sessionFolder_;
    const Rows& rows_;
    std::unordered_map<std::string, std::int64_t> locations_;
    std::vector<std::pair<std::string, Rows::Image>> written_;
    std::vector<std::string> removed_;
};

}  // namespace

void syncSessionCatalogue(const std::filesystem::path& catalogue,
                          const std::filesystem::path& sessionFolder,
                          const std::vector<SimulatedImage>& images, Rows& rows) {
    if (catalogue.empty() || (!rows.written && images.empty())) {
        return;
    }
    // What changed is found without the file: most calls (every script run) find nothing.
    std::vector<std::pair<const SimulatedImage*, const Rows::Image*>> changed;
    std::size_t stillListed = 0;
    for (const auto& image : images) {
        const auto found = rows.images.find(image.identifier);
        if (found == rows.images.end()) {
            changed.emplace_back(&image, nullptr);
            continue;
        }
        ++stillListed;
        if (found->second.file != image.file.native() ||
            !sameVariants(found->second.variants, image.variants)) {
            changed.emplace_back(&image, &found->second);
        }
    }
    const bool anyRemoved = stillListed < rows.images.size();
    if (rows.written && changed.empty() && !anyRemoved) {
        return;
    }
    auto file = SimulatedCatalogue::open(catalogue);
    if (!file) {
        return;
    }
    CatalogueChanges changes(*file, sessionFolder, rows);
    file->beginChanges();
    if (!rows.written) {
        // The file's images are a test's or an earlier run's: the session's own replace them.
        file->removeAllImages();
    }
    for (const auto& [image, written] : changed) {
        changes.write(*image, written);
    }
    if (anyRemoved) {
        std::unordered_set<std::string> listed;
        for (const auto& image : images) {
            listed.insert(image.identifier);
        }
        for (const auto& [identifier, written] : rows.images) {
            if (!listed.contains(identifier)) {
                changes.remove(identifier, written);
            }
        }
    }
    if (file->commitChanges()) {
        changes.takeInto(rows);
    }
}

}  // namespace lumora::sim
