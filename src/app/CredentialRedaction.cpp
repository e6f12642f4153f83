#include "app/CredentialRedaction.h"

#include "text/Regex.h"
#include "text/Text.h"

namespace lumora {

namespace {

// First form: a word that names a secret, possibly ending a longer name ("apiKey",
// "authorizationToken") and closing a quote, then a colon or an equals sign, an optional scheme
// ("Bearer"), and the value, quoted up to its closing quote or bare up to white space, a comma
// or a semicolon. Second form: "Bearer", blanks and a value; the other scheme names are
// everyday words.
constexpr std::string_view credentialPattern =
    R"re((?i)((?:password|passphrase|passcode|secret|token|key|psk|credentials?|authorization|bearer)["']?)\s*[:=]\s*(?:(?:bearer|basic|digest|token)\s+)?(?:"[^"\n]*"?|'[^'\n]*'?|[^\s,;]+)|\b(bearer\s+)(?:"[^"\n]*"?|'[^'\n]*'?|[^\s,;]+))re";

}  // namespace

std::string abbreviatingHome(std::string_view text, const std::vector<std::string>& homePaths) {
    std::string result(text);
    for (const auto& home : homePaths) {
        if (home.empty() || home == "/") {
            continue;
        }
        result = text::replacingAll(result, home, "~");
    }
    return result;
}

std::expected<std::string, std::string> redactingCredentials(std::string_view text) {
    static const auto expression = text::Regex::compile(credentialPattern);
    if (!expression) {
        return std::unexpected("the credential pattern does not compile");
    }
    std::string redacted;
    std::size_t from = 0;
    for (const auto& match : expression->allMatches(text)) {
        const auto range = match.range();
        redacted.append(text.substr(from, range.location - from));
        const auto keyword = match.group(1);
        if (!keyword.empty()) {
            redacted += keyword + "=<redacted>";
        } else {
            redacted += match.group(2) + "<redacted>";
        }
        from = range.end();
    }
    redacted.append(text.substr(from));
    return redacted;
}

}  // namespace lumora
