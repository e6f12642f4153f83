/*
 * Turns the file lists and counts of a compared folder into states, filter matches and the looks
 * that show them. compareRowVisualState gives a row exactly one state by taking the first
 * condition that holds, while issueFilterMatches tests each filter by itself, so one row can pass
 * several. Both build on the same small predicates, which keeps their idea of a file issue the
 * same. compareFileStatus does the like for one file on one side. The functions keep no changing
 * state, so the order of calls does not matter.
 */
#include "ui/folders/FolderCompareStates.h"

#include <algorithm>
#include <array>

#include "ui/SystemColors.h"

namespace lumora {

namespace {

bool folderCompareStatesListHolds(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Duplicates are left out on purpose of the callers: they have a state and a filter of their own,
// weaker than a file issue.
bool folderCompareStatesHasFileIssue(const FolderCompareRow& row) {
    return !row.missingFilenames.empty() || !row.outputOnlyFilenames.empty() ||
           !row.sizeMismatchedFilenames.empty();
}

bool folderCompareStatesBothExist(const FolderCompareRow& row) {
    return row.captureFolderExists && row.outputFolderExists;
}

}  // namespace

std::span<const FolderCompareIssueFilter> allFolderCompareIssueFilters() {
    // Static storage keeps the returned span valid after the call. issueFilterFromRawValue
    // searches this array, so a filter absent from it could not be read back from its raw value.
    static constexpr std::array<FolderCompareIssueFilter, 5> filters{
        FolderCompareIssueFilter::matched, FolderCompareIssueFilter::mismatch,
        FolderCompareIssueFilter::missing, FolderCompareIssueFilter::empty,
        FolderCompareIssueFilter::duplicates};
    return filters;
}

std::string_view issueFilterRawValue(FolderCompareIssueFilter filter) {
    switch (filter) {
        case FolderCompareIssueFilter::matched:
            return "matched";
        case FolderCompareIssueFilter::mismatch:
            return "mismatch";
        case FolderCompareIssueFilter::missing:
            return "missing";
        case FolderCompareIssueFilter::empty:
            return "empty";
        case FolderCompareIssueFilter::duplicates:
            return "duplicates";
    }
    // Reached just for a value outside the enum's cases, as the switch covers the named ones.
    return "matched";
}

// Inverts issueFilterRawValue by trying the filters in turn, so the two cannot drift apart. The
// match is exact: "empty" gives a filter, "Empty" gives nullopt.
std::optional<FolderCompareIssueFilter> issueFilterFromRawValue(std::string_view raw) {
    for (const auto filter : allFolderCompareIssueFilters()) {
        if (issueFilterRawValue(filter) == raw) {
            return filter;
        }
    }
    return std::nullopt;
}

std::string_view issueFilterLabel(FolderCompareIssueFilter filter) {
    switch (filter) {
        case FolderCompareIssueFilter::matched:
            return "Matched";
        case FolderCompareIssueFilter::mismatch:
            return "Mismatch";
        case FolderCompareIssueFilter::missing:
            return "Missing";
        case FolderCompareIssueFilter::empty:
            return "Empty";
        case FolderCompareIssueFilter::duplicates:
            return "Duplicates";
    }
    return "Matched";
}

FolderCompareVisualState issueFilterState(FolderCompareIssueFilter filter) {
    // The cast needs both enums to list their cases in the same order. For example, `duplicates`
    // and `duplicate` are both 4; moving a case in one enum alone would give filters the wrong
    // colour and symbol. visualStateLabel relies on the same order in the other direction.
    return static_cast<FolderCompareVisualState>(static_cast<int>(filter));
}

std::string_view visualStateLabel(FolderCompareVisualState state) {
    return issueFilterLabel(static_cast<FolderCompareIssueFilter>(static_cast<int>(state)));
}

// The order of the tests is the priority: an absent folder, then file issues, then duplicates, and
// file counts last. A row with both folders, one missing filename and one duplicate is therefore
// mismatched, not duplicate.
FolderCompareVisualState compareRowVisualState(const FolderCompareRow& row) {
    if (!folderCompareStatesBothExist(row)) {
        return FolderCompareVisualState::missing;
    }
    if (folderCompareStatesHasFileIssue(row)) {
        return FolderCompareVisualState::mismatched;
    }
    if (!row.duplicateFilenames.empty()) {
        return FolderCompareVisualState::duplicate;
    }
    if (row.captureFileCount != 0 || row.outputFileCount != 0) {
        return FolderCompareVisualState::matched;
    }
    // Without files on either side, a folder that has child folders still counts as matched; one
    // without them is empty.
    return row.hasChildFolders ? FolderCompareVisualState::matched
                               : FolderCompareVisualState::empty;
}

// Ranks states by their own scale, since the enum's order does not: `missing` has enum value 2 but
// severity 4, and `duplicate` has 4 but severity 2. Compare states through this function, not by
// their enum values.
int visualStateSeverity(FolderCompareVisualState state) {
    switch (state) {
        case FolderCompareVisualState::missing:
            return 4;
        case FolderCompareVisualState::mismatched:
            return 3;
        case FolderCompareVisualState::duplicate:
            return 2;
        case FolderCompareVisualState::empty:
            return 1;
        case FolderCompareVisualState::matched:
            return 0;
    }
    return 0;
}

bool issueFilterMatches(FolderCompareIssueFilter filter, const FolderCompareRow& row) {
    const bool hasNoFiles = row.captureFileCount == 0 && row.outputFileCount == 0;
    switch (filter) {
        case FolderCompareIssueFilter::matched:
            // These are the same conditions under which compareRowVisualState returns matched, so
            // a change to one needs the same change in the other.
            return folderCompareStatesBothExist(row) && !folderCompareStatesHasFileIssue(row) &&
                   row.duplicateFilenames.empty() && (!hasNoFiles || row.hasChildFolders);
        case FolderCompareIssueFilter::mismatch:
            // Does not ask that both folders exist. A row with an absent folder and a missing
            // filename passes both this filter and `missing`, though its single visual state is
            // missing.
            return folderCompareStatesHasFileIssue(row);
        case FolderCompareIssueFilter::missing:
            return !folderCompareStatesBothExist(row);
        case FolderCompareIssueFilter::empty:
            return folderCompareStatesBothExist(row) && hasNoFiles && !row.hasChildFolders;
        case FolderCompareIssueFilter::duplicates:
            return !row.duplicateFilenames.empty();
    }
    return false;
}

int issueRowCount(const FolderCompareReport& report, FolderCompareIssueFilter filter) {
    // A row counts under each filter it passes, so the five counts can add up to more than the
    // number of rows.
    return static_cast<int>(std::count_if(
        report.rows.begin(), report.rows.end(),
        [filter](const FolderCompareRow& row) { return issueFilterMatches(filter, row); }));
}

CompareStateLook visualStateLook(FolderCompareVisualState state) {
    switch (state) {
        case FolderCompareVisualState::matched:
            return {withOpacity(systemGreen, 0.86), "checkmark.circle.fill"};
        case FolderCompareVisualState::mismatched:
        // Both share one look, so colour and symbol cannot tell them apart; visualStateLabel does.
        case FolderCompareVisualState::missing:
            return {withOpacity(systemRed, 0.86), "xmark.circle.fill"};
        case FolderCompareVisualState::empty:
            return {withOpacity(systemYellow, 0.88), "exclamationmark.triangle.fill"};
        case FolderCompareVisualState::duplicate:
            return {withOpacity(systemOrange, 0.86), "plus.circle.fill"};
    }
    return {};
}

CompareFileStatusLook compareFileStatusLook(CompareFileStatus status) {
    switch (status) {
        case CompareFileStatus::matched:
            return {withOpacity(systemGreen, 0.86), "checkmark.circle.fill", ""};
        case CompareFileStatus::missing:
            return {withOpacity(systemRed, 0.86), "xmark.circle.fill", "missing"};
        case CompareFileStatus::extra:
            return {withOpacity(systemRed, 0.86), "xmark.circle.fill", "extra"};
        case CompareFileStatus::duplicate:
            return {withOpacity(systemOrange, 0.86), "plus.circle.fill", "duplicate"};
        case CompareFileStatus::sizeMismatch:
            return {withOpacity(systemRed, 0.86), "exclamationmark.circle.fill", "size differs"};
    }
    return {};
}

// Tests the side's lists in order of priority: a name in both captureDuplicateFilenames and
// missingFilenames shows as duplicate on the left. A name in none of them is matched, which
// includes a name the row does not know.
CompareFileStatus compareFileStatus(const FolderCompareRow& row, CompareColumnSide side,
                                    std::string_view filename) {
    const bool left = side == CompareColumnSide::left;
    if (folderCompareStatesListHolds(
            left ? row.captureDuplicateFilenames : row.outputDuplicateFilenames, filename)) {
        return CompareFileStatus::duplicate;
    }
    if (folderCompareStatesListHolds(left ? row.missingFilenames : row.outputOnlyFilenames,
                                     filename)) {
        // The same kind of gap reads differently by side: the left shows its unpaired file as
        // missing, the right shows its own as extra.
        return left ? CompareFileStatus::missing : CompareFileStatus::extra;
    }
    if (folderCompareStatesListHolds(
            left ? row.sizeMismatchedFilenames : row.outputSizeMismatchedFilenames, filename)) {
        return CompareFileStatus::sizeMismatch;
    }
    return CompareFileStatus::matched;
}

}  // namespace lumora
