/*
 * Turns accessible elements into plain comparable values, so a test can state in one literal what
 * a row and its parts should read as. readingOf copies one element, childReadings does the same
 * for its direct children in index order, and PrintTo gives GoogleTest a readable form for
 * mismatches.
 */
#pragma once

#include <QAccessible>
#include <ostream>
#include <string>
#include <vector>

namespace lumora::testing {

// What assistive technology reads of one accessible element: its role, label, value and help.
struct AccessibleReading {
    QAccessible::Role role = QAccessible::NoRole;
    std::string name;
    std::string value;
    std::string help;

    bool operator==(const AccessibleReading&) const = default;
};

// std::hex stays set on a stream, so std::dec restores it before later output.
inline void PrintTo(const AccessibleReading& reading, std::ostream* out) {
    *out << "{role 0x" << std::hex << static_cast<int>(reading.role) << std::dec << ", \""
         << reading.name << "\" = \"" << reading.value << "\", help \"" << reading.help << "\"}";
}

inline AccessibleReading readingOf(const QAccessibleInterface& element) {
    return {element.role(), element.text(QAccessible::Name).toStdString(),
            element.text(QAccessible::Value).toStdString(),
            element.text(QAccessible::Help).toStdString()};
}

inline std::vector<AccessibleReading> childReadings(const QAccessibleInterface& parent) {
    std::vector<AccessibleReading> readings;
    for (int index = 0; index < parent.childCount(); ++index) {
        // Each index below childCount() must yield an interface, since the result is dereferenced
        // at once.
        readings.push_back(readingOf(*parent.child(index)));
    }
    return readings;
}

}  // namespace lumora::testing
