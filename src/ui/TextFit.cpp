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
    while (tooLarge - fitting > 1.0 / 256) {
        const double middle = (fitting + tooLarge) / 2;
        (fits(middle) ? fitting : tooLarge) = middle;
    }
    return {.scale = fitting, .elides = false};
}

}  // namespace lumora
