/*
 * Answers the script that shows the Export tool tab and the one that lists the files whose
 * variants pass a rating and colour tag filter. For the filter, the script's arguments fill a
 * FilterWalk, which visits the variants of every captured image and then those of the album
 * collections, gathering paths as it goes. Both handlers work on the current document and have a
 * reply of their own for when there is none.
 */
#include "sim/capture/SimulatedSelectionHandlers.h"

#include <algorithm>
#include <charconv>

#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/camera/detail/CameraHandlerSupport.h"
#include "sim/capture/detail/WorkflowHandlerSupport.h"

namespace lumora::sim {

namespace {

namespace names = scripts::templates;

// Text that does not start with a number becomes 0 instead of being dropped, so each number keeps
// the position of its text. ratingMatches needs that to pair ratings with comparisons.
std::vector<int> integers(const std::vector<std::string>& texts) {
    std::vector<int> numbers;
    for (const auto& text : texts) {
        int number = 0;
        std::from_chars(text.data(), text.data() + text.size(), number);
        numbers.push_back(number);
    }
    return numbers;
}

// Holds one filter request and its result. ratings and comparisons are parallel lists, and
// matchedPaths grows over all visits, so a walk serves a single request.
struct FilterWalk {
    std::vector<int> ratings;
    std::vector<std::string> comparisons;
    std::vector<int> tags;
    bool matchAll = false;
    std::vector<std::string> matchedPaths;

    // One fitting entry is enough. A rating without a comparison at its index must be equal.
    bool ratingMatches(int rating) const {
        for (std::size_t index = 0; index < ratings.size(); ++index) {
            const int target = ratings[index];
            const std::string comparison =
                index < comparisons.size() ? comparisons[index] : std::string("equal");
            // Target 0 stands for unrated variants and ignores the comparison. Other targets never
            // take in unrated ones: "atMost" 3 matches 1, 2 and 3 but not 0.
            if (target == 0) {
                if (rating == 0) {
                    return true;
                }
            } else if (rating > 0) {
                if ((comparison == "atMost" && rating <= target) ||
                    (comparison == "atLeast" && rating >= target) ||
                    (comparison == "equal" && rating == target)) {
                    return true;
                }
            }
        }
        return false;
    }

    void visit(const SimulatedImage& image, const SimulatedVariant& variant) {
        const bool ratingOK = ratingMatches(variant.rating);
        const bool tagOK = std::find(tags.begin(), tags.end(), variant.colorTag) != tags.end();
        const bool hasRatings = !ratings.empty();
        const bool hasTags = !tags.empty();
        // With matchAll an empty filter counts as passed, so no filters at all match everything;
        // without it they match nothing. For rating 3 and tag 4 wanted, a variant with rating 3
        // and tag 1 matches only without matchAll.
        const bool matches = matchAll ? ((!hasRatings || ratingOK) && (!hasTags || tagOK))
                                      : ((hasRatings && ratingOK) || (hasTags && tagOK));
        const std::string path = image.file.string();
        // An image with several matching variants, or one met again in a collection, is listed
        // once, at the place where it was first found.
        if (matches && !path.empty() &&
            std::find(matchedPaths.begin(), matchedPaths.end(), path) == matchedPaths.end()) {
            matchedPaths.push_back(path);
        }
    }

    void visit(SimulatedCaptureState& captures, const SimulatedCollection& collection) {
        for (const auto& variantID : collection.variantIDs) {
            auto [image, variant] = captures.variant(variantID);
            // An ID that finds no image is skipped. Child collections follow after the
            // collection's own variants, to any depth.
            if (image != nullptr) {
                visit(*image, *variant);
            }
        }
        for (const auto& child : collection.children) {
            visit(captures, child);
        }
    }
};

SimulatedReply showExportToolTab(SimulatedCaptureOneState& state, const platform::Script&) {
    // The application comes to the front even when there is no document to show the tab for.
    state.frontmost = true;
    SimulatedDocument* document = state.documents.empty() ? nullptr : state.currentDocument();
    if (document == nullptr) {
        return SimulatedReply::returning("NO_DOCUMENT");
    }
    document->exportState.toolSettingsVisible = true;
    document->exportState.selectedToolTab = "ExportToolTab";
    detail::pause(state, 0.16);
    return SimulatedReply::returning("OK");
}

SimulatedReply selectFilterWalk(SimulatedCaptureOneState& state, const platform::Script& script) {
    // No document and no match both give an empty reply.
    SimulatedDocument* document = state.documents.empty() ? nullptr : state.currentDocument();
    if (document == nullptr) {
        return SimulatedReply::returning("");
    }
    FilterWalk walk{
        .ratings =
            integers(script.listArgument("allowedRatings").value_or(std::vector<std::string>{})),
        .comparisons =
            script.listArgument("ratingComparisons").value_or(std::vector<std::string>{}),
        .tags = integers(script.listArgument("allowedTags").value_or(std::vector<std::string>{})),
        .matchAll = script.booleanArgument("matchAll").value_or(false),
        .matchedPaths = {},
    };
    auto& captures = document->captureState;
    for (const auto& image : captures.images) {
        for (const auto& variant : image.variants) {
            walk.visit(image, variant);
        }
    }
    for (const auto& collection : document->albums.collections) {
        walk.visit(captures, collection);
    }
    std::string reply;
    for (const auto& path : walk.matchedPaths) {
        // Newlines go between paths only, so the reply does not end with one.
        reply += (reply.empty() ? "" : "\n") + path;
    }
    return SimulatedReply::returning(reply);
}

}  // namespace

void registerSelectionHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(names::showExportToolTab), showExportToolTab);
    registry.add(std::string(names::selectFilterWalk), selectFilterWalk);
}

}  // namespace lumora::sim
