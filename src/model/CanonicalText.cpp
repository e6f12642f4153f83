#include "model/detail/CanonicalText.h"

#include "text/Text.h"

namespace lumora::detail {

bool sameText(std::string_view a, std::string_view b) {
    return a == b || text::canonicallyEqual(a, b);
}

bool sameOptionalText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return sameText(*a, *b);
}

bool sameTexts(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.size(); ++index) {
        if (!sameText(a[index], b[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace lumora::detail
