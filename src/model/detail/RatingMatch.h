#pragma once

#include <map>

#include "model/SelectFilter.h"

namespace lumora::detail {

// Whether a chosen rating accepts an image's rating: 0 accepts only unrated images; a rating
// above 0 accepts rated images by its comparison (`equal` without an entry); a negative one
// accepts nothing.
inline bool ratingAccepts(int chosenRating, int imageRating,
                          const std::map<int, RatingFilterComparison>& ratingComparisons) {
    if (chosenRating < 0) {
        return false;
    }
    if (chosenRating == 0) {
        return imageRating == 0;
    }
    if (imageRating <= 0) {
        return false;
    }
    const auto found = ratingComparisons.find(chosenRating);
    switch (found == ratingComparisons.end() ? RatingFilterComparison::equal : found->second) {
        case RatingFilterComparison::atMost:
            return imageRating <= chosenRating;
        case RatingFilterComparison::atLeast:
            return imageRating >= chosenRating;
        case RatingFilterComparison::equal:
            break;
    }
    return imageRating == chosenRating;
}

}  // namespace lumora::detail
