/*
 * Adds the selected call-sheet candidates to the address book. Each selected candidate is first
 * converted to a new contact, with its name split into given and family parts; then access is
 * requested, and the contacts go to the store in a single save. The first step that fails ends the
 * import, and its description is returned as the error. The name splitting needs no store and can
 * be used by itself.
 */
#include "references/contacts/CallSheetContactImporter.h"

#include <algorithm>
#include <array>

#include "references/callsheet/CallSheetWords.h"
#include "text/Text.h"

namespace lumora::references {

namespace {

// Compared with the last word in lower case, so entries here must be lower case; the forms with
// and without a period are listed separately.
constexpr std::array<std::string_view, 8> nameSuffixes = {"jr", "jr.", "sr", "sr.",
                                                          "ii", "iii", "iv", "v"};

// Every run of white space (line breaks included) becomes one blank; the ends are trimmed.
std::string collapsedWhiteSpace(std::string_view text) {
    // Should the pattern not compile, the text is still trimmed at its ends but keeps its inner
    // white space.
    static const auto whiteSpaceRun = compiledCallSheetPattern(R"(\s+)");
    return text::trimmedWhiteSpace(whiteSpaceRun ? whiteSpaceRun->replacingAll(text, " ")
                                                 : std::string(text));
}

// Empty pieces are dropped, so "Doe,,Jane" split at the comma gives two pieces and separators at
// the ends add none.
std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            pieces.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

// Joins the pieces from first up to, but not including, end; equal bounds give an empty string.
std::string joined(const std::vector<std::string>& pieces, std::size_t first, std::size_t end) {
    std::string text;
    for (std::size_t index = first; index < end; ++index) {
        if (index > first) {
            text += ' ';
        }
        text += pieces[index];
    }
    return text;
}

}  // namespace

std::string localizedDescription(CallSheetContactImportError error) {
    switch (error) {
        case CallSheetContactImportError::accessDenied:
            return "Contacts access was not allowed.";
        case CallSheetContactImportError::noSelectedContacts:
            return "No call sheet contacts were selected.";
    }
    return {};
}

// Keeps a reference to the store, which must therefore outlive the importer.
CallSheetContactImporter::CallSheetContactImporter(platform::ContactsStore& store)
    : store_(store) {}

// False means access was refused, while an error means the request itself failed; the import
// reports the two differently.
std::expected<bool, std::string> CallSheetContactImporter::requestAccess() {
    return store_.requestAccess();
}

std::expected<int, std::string> CallSheetContactImporter::importSelectedContacts(
    const std::vector<CallSheetContactCandidate>& candidates) {
    std::vector<platform::NewContact> contacts;
    for (const CallSheetContactCandidate& candidate : candidates) {
        if (candidate.isSelected) {
            contacts.push_back(newContact(candidate));
        }
    }
    // Checked before access is requested, so an empty selection never leads to a request.
    if (contacts.empty()) {
        return std::unexpected(
            localizedDescription(CallSheetContactImportError::noSelectedContacts));
    }
    const auto access = requestAccess();
    if (!access) {
        return std::unexpected(access.error());
    }
    if (!*access) {
        return std::unexpected(localizedDescription(CallSheetContactImportError::accessDenied));
    }
    if (auto saved = store_.save(contacts); !saved) {
        return std::unexpected(saved.error());
    }
    return static_cast<int>(contacts.size());
}

// White space is collapsed first, so line breaks and repeated blanks do not affect the split. An
// empty name gives two empty parts.
ContactName CallSheetContactImporter::splitContactName(std::string_view fullName) {
    const std::string name = collapsedWhiteSpace(fullName);
    if (name.empty()) {
        return {};
    }
    if (name.find(',') != std::string::npos) {
        std::vector<std::string> pieces;
        for (const std::string& piece : splitAt(name, ',')) {
            if (std::string collapsed = collapsedWhiteSpace(piece); !collapsed.empty()) {
                pieces.push_back(std::move(collapsed));
            }
        }
        // The first piece is the family name and the rest together are the given name. A comma
        // with text on one side only, as in "Doe,", leaves one piece and falls through to the
        // split at words.
        if (pieces.size() > 1) {
            return {joined(pieces, 1, pieces.size()), pieces.front()};
        }
    }
    // There is no person-name formatter on this platform, so every other name is split at its
    // words: the last word is the family name, a suffix after it goes with it.
    std::vector<std::string> words = splitAt(name, ' ');
    // A single word counts as the given name.
    if (words.size() <= 1) {
        return {name, ""};
    }
    std::string suffix;
    // At least two words are present here, so one is still left for the family name once the
    // suffix is taken off. "Jane Ann Doe Jr." gives the family name "Doe Jr." and the given name
    // "Jane Ann".
    if (std::ranges::find(nameSuffixes, text::lowercased(words.back())) != nameSuffixes.end()) {
        suffix = words.back();
        words.pop_back();
    }
    std::string family = words.back();
    words.pop_back();
    if (!suffix.empty()) {
        family += " " + suffix;
    }
    return {joined(words, 0, words.size()), family};
}

// The candidate's position is stored as the organization name. Its phone numbers are all entered
// as mobile and its e-mails as work addresses.
platform::NewContact CallSheetContactImporter::newContact(
    const CallSheetContactCandidate& candidate) {
    const ContactName name = splitContactName(candidate.name);
    return platform::NewContact{
        .givenName = name.givenName,
        .familyName = name.familyName,
        .organizationName = collapsedWhiteSpace(candidate.position),
        .mobilePhoneNumbers = candidate.phoneNumbers,
        .workEmails = candidate.emails,
    };
}

}  // namespace lumora::references
