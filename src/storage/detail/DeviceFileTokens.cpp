#include "storage/detail/DeviceFileTokens.h"

#include <nlohmann/json.hpp>

#include "model/StoredJson.h"

namespace lumora::detail {

namespace {

constexpr std::string_view tokenKey = "authorizationToken";

bool emptyTokens(nlohmann::json& value) {
    bool changed = false;
    if (value.is_object()) {
        for (auto& [key, member] : value.items()) {
            if (key == tokenKey) {
                changed =
                    changed || !(member.is_string() && member.get_ref<std::string&>().empty());
                member = "";
            } else {
                changed = emptyTokens(member) || changed;
            }
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            changed = emptyTokens(element) || changed;
        }
    }
    return changed;
}

// The index just past the string literal that opens at `quote`, or the text's end when the
// literal is not closed.
std::size_t endOfLiteral(std::string_view text, std::size_t quote) {
    for (std::size_t index = quote + 1; index < text.size(); ++index) {
        if (text[index] == '\\') {
            ++index;
        } else if (text[index] == '"') {
            return index + 1;
        }
    }
    return text.size();
}

std::size_t skipBlanks(std::string_view text, std::size_t index) {
    while (index < text.size() && (text[index] == ' ' || text[index] == '\t' ||
                                   text[index] == '\n' || text[index] == '\r')) {
        ++index;
    }
    return index;
}

// Text that is not JSON: every literal is decoded to compare it with the key, so that an
// escaped spelling of the key is found as well.
std::string emptyTokensInText(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    for (std::size_t index = 0; index < text.size();) {
        if (text[index] != '"') {
            ++index;
            continue;
        }
        const auto end = endOfLiteral(text, index);
        const auto literal = nlohmann::json::parse(text.substr(index, end - index), nullptr, false);
        index = end;
        if (!literal.is_string() || literal.get_ref<const std::string&>() != tokenKey) {
            continue;
        }
        auto valueStart = skipBlanks(text, index);
        if (valueStart >= text.size() || text[valueStart] != ':') {
            continue;
        }
        valueStart = skipBlanks(text, valueStart + 1);
        // A value that is not a literal (the file is damaged) runs to the next separator.
        auto valueEnd = valueStart < text.size() && text[valueStart] == '"'
                            ? endOfLiteral(text, valueStart)
                            : text.find_first_of(",}]\n\r", valueStart);
        valueEnd = valueEnd == std::string_view::npos ? text.size() : valueEnd;
        result.append(text.substr(copied, valueStart - copied)).append("\"\"");
        copied = valueEnd;
        index = valueEnd;
    }
    return result.append(text.substr(copied));
}

}  // namespace

std::string withoutAuthorizationTokens(std::string_view bytes) {
    auto parsed = parseJson(bytes);
    if (!parsed) {
        return emptyTokensInText(bytes);
    }
    if (!emptyTokens(*parsed)) {
        return std::string(bytes);
    }
    return parsed->dump(2) + "\n";
}

}  // namespace lumora::detail
