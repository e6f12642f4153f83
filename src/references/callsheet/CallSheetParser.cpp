/*
 * Reads each call sheet into text, cuts the text into cleaned lines and offers every line to the
 * recognisers in turn until one of them yields candidates. The candidates of all files then go
 * through one merge, which looks up people already kept by name and by e-mail, and end up sorted
 * by name. The merge refers to kept people by their position in the list, so the sort may only
 * follow the last merge. A file that cannot be read adds no candidates and does not stop the
 * others.
 */
#include "references/callsheet/CallSheetParser.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/AtomicFile.h"
#include "platform/ImageProbe.h"
#include "platform/Log.h"
#include "references/callsheet/CallSheetWords.h"
#include "references/callsheet/ContactLineRecognizer.h"
#include "references/callsheet/RichTextReader.h"
#include "references/callsheet/RoleRowRecognizer.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora::references {

namespace {

// The platform's line break set: U+000A to U+000D, U+0085, U+2028 and U+2029.
std::vector<std::string> splitAtLineBreaks(std::string_view text) {
    // A CR LF pair gives an empty line between its two halves, and a text that ends in a break
    // gives a last empty line; lineList drops both.
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t index = 0; index < text.size();) {
        const char character = text[index];
        // The bytes of multi-byte UTF-8 characters all lie above this range, so going byte by byte
        // never cuts such a character here.
        if (character >= '\n' && character <= '\r') {
            lines.push_back(std::move(current));
            current.clear();
            ++index;
        } else if (text.substr(index, 2) == "\u0085") {
            lines.push_back(std::move(current));
            current.clear();
            index += 2;
        } else if (text.substr(index, 3) == "\u2028" || text.substr(index, 3) == "\u2029") {
            lines.push_back(std::move(current));
            current.clear();
            index += 3;
        } else {
            current += character;
            ++index;
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

std::string replacedNoBreakSpaces(std::string_view text) {
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        // The no-break space takes two bytes in UTF-8; the extra step skips the second one.
        if (text.substr(index, 2) == "\u00A0") {
            replaced += ' ';
            ++index;
        } else {
            replaced += text[index];
        }
    }
    return replaced;
}

std::vector<std::string> lineList(std::string_view text) {
    std::vector<std::string> lines;
    // No-break spaces are replaced first, so that collapseSpaces treats them like ordinary ones
    // and a line made only of them is dropped as empty.
    for (const std::string& line : splitAtLineBreaks(replacedNoBreakSpaces(text))) {
        std::string collapsed = collapseSpaces(line);
        if (!collapsed.empty()) {
            lines.push_back(std::move(collapsed));
        }
    }
    return lines;
}

bool isOverlongCallSheetLine(std::string_view line) {
    if (line.size() > maximumCallSheetLineBytes) {
        return true;
    }
    std::size_t run = 0;
    for (const char character : line) {
        // Words are measured in bytes between plain spaces, so a tab does not end one. A run of
        // 256 bytes still passes; the 257th makes the line overlong.
        run = character == ' ' ? 0 : run + 1;
        if (run > maximumCallSheetWordBytes) {
            return true;
        }
    }
    return false;
}

// Moves the candidates out of `source`, even when it is passed as a named variable, so hand over
// only lists that are not read afterwards.
template <typename Candidates>
void append(std::vector<CallSheetContactCandidate>& target, Candidates&& source) {
    target.insert(target.end(), std::make_move_iterator(source.begin()),
                  std::make_move_iterator(source.end()));
}

std::set<std::string> callSheetLowerCasedEmails(const CallSheetContactCandidate& candidate) {
    std::set<std::string> emails;
    for (const std::string& email : candidate.emails) {
        emails.insert(text::lowercased(email));
    }
    return emails;
}

std::string callSheetNameKey(const CallSheetContactCandidate& candidate) {
    return text::lowercased(cleanField(candidate.name));
}

// The merged list with its look-ups: which kept candidate has a name key, and which kept
// candidates hold an e-mail. Finding the first match by look-up rather than by comparing with
// every kept candidate keeps a merge of thousands of people from taking quadratic time.
class CallSheetMergedList {
public:
    void add(CallSheetContactCandidate candidate) {
        // The index and the name key are taken before the candidate is moved into the list, and
        // the e-mails are indexed after it, since indexEmails reads them from there.
        const std::size_t index = merged_.size();
        byName_.emplace(callSheetNameKey(candidate), index);
        merged_.push_back(std::move(candidate));
        indexEmails(index, {});
    }

    // The first kept candidate with the same name key or a shared e-mail.
    std::optional<std::size_t> firstMatch(const CallSheetContactCandidate& incoming) const {
        std::optional<std::size_t> first;
        if (const auto named = byName_.find(callSheetNameKey(incoming)); named != byName_.end()) {
            first = named->second;
        }
        // The earliest position wins over the kind of match: with the name kept at 4 and a shared
        // e-mail at 2, the result is 2. The sets are ordered, so their first element is the
        // earliest holder.
        for (const std::string& email : callSheetLowerCasedEmails(incoming)) {
            if (const auto holders = byEmail_.find(email); holders != byEmail_.end()) {
                // Reading the first element relies on indexEmails never leaving an empty set
                // behind.
                first =
                    std::min(first.value_or(*holders->second.begin()), *holders->second.begin());
            }
        }
        return first;
    }

    // The former e-mails are collected before the entry is replaced, so that outdated look-ups can
    // be removed. The name look-up needs no update, because mergedCandidate keeps the existing
    // name.
    void mergeInto(std::size_t index, const CallSheetContactCandidate& incoming) {
        const auto formerEmails = callSheetLowerCasedEmails(merged_[index]);
        merged_[index] = mergedCandidate(merged_[index], incoming);
        indexEmails(index, formerEmails);
    }

    // Empties the list while the look-ups still hold its positions, so this has to be the last
    // call on the object.
    std::vector<CallSheetContactCandidate> take() { return std::move(merged_); }

private:
    // Brings the e-mail look-up in line with the entry's present e-mails. Merging trims e-mails,
    // so a former spelling can be gone afterwards and must not lead here any more.
    void indexEmails(std::size_t index, const std::set<std::string>& former) {
        const auto current = callSheetLowerCasedEmails(merged_[index]);
        for (const std::string& email : former) {
            if (!current.contains(email)) {
                byEmail_[email].erase(index);
                if (byEmail_[email].empty()) {
                    byEmail_.erase(email);
                }
            }
        }
        for (const std::string& email : current) {
            byEmail_[email].insert(index);
        }
    }

    // The look-ups store positions rather than pointers, which stay right when the vector grows.
    // They hold because entries are only appended or replaced in place.
    std::vector<CallSheetContactCandidate> merged_;
    std::map<std::string, std::size_t> byName_;
    std::map<std::string, std::set<std::size_t>> byEmail_;
};

}  // namespace

std::string callSheetText(const std::filesystem::path& file, platform::ImageProbe& probe) {
    if (text::lowercased(file.extension().string()) == ".pdf") {
        // A PDF whose pages cannot be read is not given up here but goes on to the plain reading
        // below.
        if (const auto pages = probe.pdfPageTexts(file)) {
            std::string joined;
            for (std::size_t index = 0; index < pages->size(); ++index) {
                // The break keeps the last line of one page from running into the first line of
                // the next.
                if (index > 0) {
                    joined += '\n';
                }
                joined += (*pages)[index];
            }
            return joined;
        }
    }
    const auto bytes = platform::readWholeFile(file);
    if (!bytes) {
        return {};
    }
    if (text::isValidUtf8(*bytes)) {
        return *bytes;
    }
    return richTextPlainText(*bytes).value_or("");
}

std::vector<CallSheetContactCandidate> parseCallSheetText(std::string_view text) {
    std::vector<CallSheetContactCandidate> candidates;
    // Checked before the text is split, so an oversized one costs no further work.
    if (text.size() > maximumCallSheetTextBytes) {
        log::line("Lumora call sheet not analysed: its text is longer than " +
                  std::to_string(maximumCallSheetTextBytes) + " bytes");
        return candidates;
    }
    const std::vector<std::string> lines = lineList(text);
    const auto& patterns = callSheetPatterns();
    std::size_t overlong = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        // This has to come before any pattern sees the line, since the bounds exist to limit the
        // patterns' running time.
        if (isOverlongCallSheetLine(line)) {
            ++overlong;
            continue;
        }
        const std::string upper = text::uppercased(line);
        // The phrases are upper case, hence the upper-cased copy. A hit drops only this line; the
        // lines after it are still analysed.
        if (std::ranges::any_of(sectionCutoffPhrases(), [&](std::string_view phrase) {
                return upper.find(phrase) != std::string::npos;
            })) {
            continue;
        }
        if (auto candidate = singleLineCandidate(line)) {
            candidates.push_back(std::move(*candidate));
            continue;
        }
        // Both recognisers run before the decision, as one line may give candidates of both kinds;
        // the role rows are added first.
        auto roleRows = roleRowCandidates(line);
        auto background = backgroundCandidates(line);
        if (!roleRows.empty() || !background.empty()) {
            append(candidates, roleRows);
            append(candidates, background);
            continue;
        }
        if (auto emailRows = emailRowCandidates(line); !emailRows.empty()) {
            append(candidates, emailRows);
            continue;
        }
        const std::vector<std::string> emails = regexMatches(line, patterns.email);
        const std::vector<std::string> phones = regexMatches(line, patterns.phone);
        if (emails.empty() && phones.empty()) {
            continue;
        }
        // Blank lines were dropped by lineList, so this is the nearest line above that has text.
        // The first line gets an empty one.
        const std::string_view previous = index == 0 ? std::string_view() : lines[index - 1];
        if (auto candidate = contextLineCandidate(line, previous, emails, phones)) {
            candidates.push_back(std::move(*candidate));
        }
    }
    if (overlong > 0) {
        log::line("Lumora call sheet analysis skipped " + std::to_string(overlong) +
                  " line(s) longer than " + std::to_string(maximumCallSheetLineBytes) +
                  " bytes or with a word longer than " + std::to_string(maximumCallSheetWordBytes) +
                  " bytes");
    }
    return candidates;
}

// The existing candidate keeps its id and name, and its phones and e-mails come first. Positions
// are joined unless they differ only in case: "Gaffer" and "Grip" give "Gaffer / Grip", "Gaffer"
// and "GAFFER" stay "Gaffer". The result is selected when either one was.
CallSheetContactCandidate mergedCandidate(const CallSheetContactCandidate& existing,
                                          const CallSheetContactCandidate& incoming) {
    std::vector<std::string> phones = existing.phoneNumbers;
    phones.insert(phones.end(), incoming.phoneNumbers.begin(), incoming.phoneNumbers.end());
    std::vector<std::string> emails = existing.emails;
    emails.insert(emails.end(), incoming.emails.begin(), incoming.emails.end());
    return CallSheetContactCandidate{
        .id = existing.id,
        .name = existing.name,
        .position = joinUnique({existing.position, incoming.position}, " / "),
        .phoneNumbers = uniqueNonEmpty(phones),
        .emails = uniqueNonEmpty(emails),
        .isSelected = existing.isSelected || incoming.isSelected,
    };
}

std::vector<CallSheetContactCandidate> mergeCallSheetCandidates(
    const std::vector<CallSheetContactCandidate>& candidates) {
    CallSheetMergedList list;
    // Each candidate is copied, so the caller's list stays as it was while name and position are
    // cleaned.
    for (CallSheetContactCandidate candidate : candidates) {
        candidate.name = cleanField(candidate.name);
        candidate.position = normalizedPosition(candidate.position);
        // A candidate without a usable name is dropped even when it has a phone or an e-mail.
        if (candidate.name.empty() || isSectionCutoffText(candidate.name)) {
            continue;
        }
        if (const auto kept = list.firstMatch(candidate)) {
            list.mergeInto(*kept, candidate);
        } else {
            list.add(std::move(candidate));
        }
    }
    std::vector<CallSheetContactCandidate> merged = list.take();
    // People whose names compare equal stay in the order in which they were first kept.
    std::ranges::stable_sort(merged, [](const auto& a, const auto& b) {
        return text::compareLocalizedStandard(a.name, b.name) < 0;
    });
    return merged;
}

std::vector<CallSheetContactCandidate> callSheetCandidates(
    const std::vector<std::filesystem::path>& files, platform::ImageProbe& probe) {
    std::vector<CallSheetContactCandidate> candidates;
    for (const std::filesystem::path& file : files) {
        // The candidates are only collected here and merged once at the end, so a person found in
        // two files becomes one entry with the id and name from the earlier file.
        append(candidates, parseCallSheetText(callSheetText(file, probe)));
    }
    return mergeCallSheetCandidates(candidates);
}

}  // namespace lumora::references
