#pragma once

#include <string_view>
#include <tuple>

namespace lumora {

// How a record's coder treats one of its keys.
enum class FieldRule {
    // A missing or null key keeps the member's default.
    optional,
    // A missing or null key fails the record.
    required,
    // Written for older readers, never read back.
    writtenOnly,
};

// One key of a record's JSON form and the member it holds. A record lists its fields once, in
// one table that both its encoder and its decoder walk.
template <typename Record, typename Member>
struct StoredField {
    std::string_view key;
    Member Record::*member;
    FieldRule rule = FieldRule::optional;
    // Applied to the member right after it is read (trimming stored text, say).
    void (*afterReading)(Member&) = nullptr;
};

template <typename Record, typename Member>
constexpr StoredField<Record, Member> field(std::string_view key, Member Record::*member,
                                            FieldRule rule = FieldRule::optional) {
    return {key, member, rule};
}

template <typename Record, typename Member>
constexpr StoredField<Record, Member> requiredField(std::string_view key, Member Record::*member) {
    return {key, member, FieldRule::required};
}

// Copies into `record` each field of the table whose value differs in `next`; the fields that
// are equal, and the storage they own, are left as they are. True when any field changed.
template <typename Record, typename... Members>
bool takeChangedFields(Record& record, const Record& next,
                       const std::tuple<StoredField<Record, Members>...>& fields) {
    bool changed = false;
    const auto takeOne = [&](const auto& each) {
        if (record.*each.member != next.*each.member) {
            record.*each.member = next.*each.member;
            changed = true;
        }
    };
    std::apply([&](const auto&... each) { (takeOne(each), ...); }, fields);
    return changed;
}

}  // namespace lumora
