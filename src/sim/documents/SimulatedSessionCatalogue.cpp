/*
 * Brings the image rows of a session's catalogue in line with the simulator's images. The rows
 * last written are kept in memory as a mirror, and the images are compared with it first, so that
 * a call without changes opens no file. Otherwise one batch keeps the rows of equal images, sends
 * new and changed ones through CatalogueChanges and removes those left over. The mirror is
 * replaced only after the commit, because its row numbers must be those the file holds.
 */
#include "sim/documents/SimulatedSessionCatalogue.h"

#include <optional>
#include <string_view>
#include <utility>

#include "sim/catalogue/SimulatedCatalogue.h"

namespace lumora::sim {

namespace {

using Rows = SimulatedSessionCatalogueRows;

// Variants have no identifier here and are matched by position: ratings 3, 0 against 0, 3 count as
// changed.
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

// The row number is the catalogue's own and takes no part in the comparison.
bool sameImage(const Rows::Image& written, const SimulatedImage& image) {
    return written.identifier == image.identifier && written.file == image.file.native() &&
           sameVariants(written.variants, image.variants);
}

// Every script run asks, so the answer is found in one pass over the images in their order,
// without looking anything up.
bool unchanged(const Rows& rows, const std::vector<SimulatedImage>& images) {
    if (!rows.written || rows.images.size() != images.size()) {
        return false;
    }
    // Compared by position, so the same images in another order count as changed. The sync then
    // finds each by its identifier, writes no image row and only stores the new order.
    for (std::size_t index = 0; index < images.size(); ++index) {
        if (!sameImage(rows.images[index], images[index])) {
            return false;
        }
    }
    return true;
}

// One write's rows: those of the images that changed written anew, the others kept.
class CatalogueChanges {
public:
    // The locations are copied, so folders added during a batch that is taken back never reach the
    // mirror.
    CatalogueChanges(SimulatedCatalogue& catalogue, const std::filesystem::path& sessionFolder,
                     const Rows& rows)
        : catalogue_(catalogue), sessionFolder_(sessionFolder), locations_(rows.locations) {}

    // Returns the image's new mirror entry; a null `written` means the catalogue has no row for it
    // yet.
    Rows::Image write(const SimulatedImage& image, const Rows::Image* written) {
        Rows::Image next;
        next.identifier = image.identifier;
        next.file = image.file.native();
        if (written == nullptr) {
            next.row = catalogue_.addImage(image.file.filename().string(),
                                           locationRow(image.file.parent_path()));
        } else {
            next.row = written->row;
            next.variants = written->variants;
            // A rename or move keeps the image's row, so its variants stay attached to it.
            if (written->file != next.file) {
                catalogue_.moveImage(next.row, image.file.filename().string(),
                                     locationRow(image.file.parent_path()));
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
            return next;
        }
        // With another number of variants the positions no longer match, so all are written anew:
        // going from one to two removes one row and adds two.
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
        return next;
    }

    // Moves the map out, so it must come after the last write.
    std::unordered_map<std::string, std::int64_t> takeLocations() { return std::move(locations_); }

private:
    std::int64_t locationRow(const std::filesystem::path& folder) {
        // One lookup both finds and inserts. The 0 is replaced at once, and later images in the
        // same folder take the row from the map without asking the catalogue.
        const auto [known, added] = locations_.try_emplace(folder.native(), 0);
        if (added) {
            known->second = catalogue_.folderLocation(sessionFolder_, folder);
        }
        return known->second;
    }

    SimulatedCatalogue& catalogue_;
    const std::filesystem::path& sessionFolder_;
    std::unordered_map<std::string, std::int64_t> locations_;
};

}  // namespace

void syncSessionCatalogue(const std::filesystem::path& catalogue,
                          const std::filesystem::path& sessionFolder,
                          const std::vector<SimulatedImage>& images, Rows& rows) {
    // An empty image list ends here only before the first write; afterwards it must go on, so that
    // the last images' rows are removed.
    if (catalogue.empty() || (!rows.written && images.empty()) || unchanged(rows, images)) {
        return;
    }
    auto file = SimulatedCatalogue::open(catalogue);
    if (!file) {
        return;
    }
    // The rows of each image as last written; what is left once every image took its own
    // belongs to images that are gone.
    std::unordered_map<std::string_view, const Rows::Image*> writtenRows;
    // The keys and pointers refer into rows.images, which must therefore stay untouched until the
    // removals below are done.
    for (const auto& written : rows.images) {
        writtenRows.emplace(written.identifier, &written);
    }
    CatalogueChanges changes(*file, sessionFolder, rows);
    file->beginChanges();
    if (!rows.written) {
        // The file's images are a test's or an earlier run's: the session's own replace them.
        file->removeAllImages();
    }
    std::vector<Rows::Image> next;
    next.reserve(images.size());
    for (const auto& image : images) {
        const auto found = writtenRows.find(image.identifier);
        const Rows::Image* written = found != writtenRows.end() ? found->second : nullptr;
        // Erasing drops only the map's entry; `written` still points into rows.images. A second
        // image with the same identifier would find nothing and be added as new.
        if (found != writtenRows.end()) {
            writtenRows.erase(found);
        }
        next.push_back(written != nullptr && sameImage(*written, image)
                           ? *written
                           : changes.write(image, written));
    }
    for (const auto& [identifier, gone] : writtenRows) {
        file->removeImage(gone->row);
    }
    // After a failed commit the new row numbers may name rows the file does not have, so `next`
    // and the new locations are dropped and the next call compares with the old mirror again.
    if (file->commitChanges()) {
        rows.images = std::move(next);
        rows.locations = changes.takeLocations();
        rows.written = true;
    }
}

}  // namespace lumora::sim
