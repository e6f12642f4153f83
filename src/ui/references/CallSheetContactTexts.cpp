/*
 * Computes the texts, colours, states and heights of the contact review from plain values, with no
 * widgets and no stored state. Joining and splitting turn a list into editable text and back. The
 * body state is chosen first and its height then follows from it.
 */
#include "ui/references/CallSheetContactTexts.h"

#include <algorithm>

#include "text/Text.h"

namespace lumora {

std::string joinedCallSheetList(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        joined += (index == 0 ? "" : ", ") + parts[index];
    }
    return joined;
}

// For example, "111; 222,,333 " gives "111", "222" and "333"; blank text gives an empty list.
std::vector<std::string> splitCallSheetList(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    const auto keep = [&parts](const std::string& part) {
        std::string trimmed = text::trimmedWhiteSpace(part);
        if (!trimmed.empty()) {
            parts.push_back(std::move(trimmed));
        }
    };
    // Goes byte by byte, which keeps UTF-8 text whole: the separators are ASCII and never occur
    // inside a longer sequence.
    for (const char character : text) {
        if (character == ',' || character == ';' || character == '\n') {
            keep(current);
            current.clear();
        } else {
            current += character;
        }
    }
    // The last part has no separator after it, so it is kept here.
    keep(current);
    return parts;
}

bool callSheetContactHasDetails(const CallSheetContactCandidate& contact) {
    return !contact.phoneNumbers.empty() || !contact.emails.empty();
}

std::string callSheetDetailLine(const CallSheetContactCandidate& contact) {
    const std::string phones = text::trimmedWhiteSpace(joinedCallSheetList(contact.phoneNumbers));
    const std::string emails = text::trimmedWhiteSpace(joinedCallSheetList(contact.emails));
    std::string line = phones;
    if (!emails.empty()) {
        // Phones "1" and "2" with the e-mail "a" give "1, 2  |  a"; without phones the line is
        // just "a".
        line += (line.empty() ? "" : "  |  ") + emails;
    }
    line = text::trimmedWhiteSpace(line);
    return line.empty() ? "No phone or email found" : line;
}

CallSheetContactRowLook callSheetContactRowLook(const CallSheetContactCandidate& contact,
                                                bool isSelected) {
    // Tested first, so a contact without details is red whether it is selected or not.
    if (!callSheetContactHasDetails(contact)) {
        return {{1, 0, 0, 0.7}, 1.3, {1, 0, 0, 0.78}};
    }
    return {{1, 1, 1, isSelected ? 0.14 : 0.06}, 1, {1, 1, 1, 0.54}};
}

int selectedCallSheetContactCount(const std::vector<CallSheetContactCandidate>& contacts) {
    return static_cast<int>(std::count_if(contacts.begin(), contacts.end(),
                                          [](const auto& contact) { return contact.isSelected; }));
}

std::string callSheetAnalysisSubtitle(const std::vector<CallSheetContactCandidate>& contacts) {
    if (contacts.empty()) {
        return "Choose which parsed contacts to add.";
    }
    return std::to_string(selectedCallSheetContactCount(contacts)) + " selected of " +
           std::to_string(contacts.size());
}

CallSheetAnalysisBody callSheetAnalysisBody(bool isAnalyzing, std::size_t contactCount,
                                            std::size_t shownCount) {
    if (isAnalyzing) {
        return CallSheetAnalysisBody::reading;
    }
    // Must come before the shown count: with no contacts nothing is shown either, and the body
    // would wrongly report that the filter matched none.
    if (contactCount == 0) {
        return CallSheetAnalysisBody::noContacts;
    }
    return shownCount == 0 ? CallSheetAnalysisBody::noMatch : CallSheetAnalysisBody::list;
}

double callSheetAnalysisBodyHeight(CallSheetAnalysisBody body, std::size_t shownCount) {
    switch (body) {
        case CallSheetAnalysisBody::reading:
        case CallSheetAnalysisBody::noMatch:
            return 92;
        case CallSheetAnalysisBody::noContacts:
            return 112;
        case CallSheetAnalysisBody::list:
            return callSheetContactListHeight(shownCount);
    }
    return 92;
}

// Needs at least one row, which callSheetAnalysisBody ensures by choosing the list only when
// something is shown. Two rows give 68 + 5 + 4 = 77; 20 are capped at 15, giving 510 + 70 + 4 =
// 584.
double callSheetContactListHeight(std::size_t shownCount) {
    const double rows = static_cast<double>(std::min<std::size_t>(shownCount, 15));
    return 34 * rows + 5 * (rows - 1) + 4;
}

}  // namespace lumora
