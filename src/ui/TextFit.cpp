/*
 * Finds how far a label's text must shrink by bisecting the caller's fit test, and picks the first
 * of several text forms that fits a width. Both clamp the minimum scale to between 0 and 1.
 */
#include "ui/TextFit.h"

#include <algorithm>

namespace lumora {

TextFit fitTextScale(const std::function<bool(double scale)>& fits, double minimumScale) {
    const double minimum = std::clamp(minimumScale, 0.0, 1.0);
    if (fits(1)) {
        return {};
    }
    if (!fits(minimum)) {
        return {.scale = minimum, .elides = true};
    }
    double fitting = minimum;
    double tooLarge = 1;
    // From a minimum of 0.5 the gap takes seven halvings to reach 1/256. `fitting` holds only
    // scales that passed the test, so the result fits.
    while (tooLarge - fitting > 1.0 / 256) {
        const double middle = (fitting + tooLarge) / 2;
        (fits(middle) ? fitting : tooLarge) = middle;
    }
    return {.scale = fitting, .elides = false};
}

std::optional<std::size_t> fittingTextForm(const std::vector<double>& naturalWidths, double room,
                                           double minimumScale) {
    const double minimum = std::clamp(minimumScale, 0.0, 1.0);
    for (std::size_t index = 0; index < naturalWidths.size(); ++index) {
        if (naturalWidths[index] * minimum <= room) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace lumora
