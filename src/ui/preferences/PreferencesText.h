#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

class QLabel;
class QWidget;

// The plain texts of the preferences window.
namespace lumora::ui {

// Plain text (never read as markup) in the system font at `size`, in `colour`.
QLabel* preferencesLabel(const QString& text, double size, QFont::Weight weight,
                         const QColor& colour, QWidget* parent);

// As above, wrapping onto at most `maximumLines` lines (0: as many as it needs) and taking the
// height it needs.
QLabel* preferencesWrappedLabel(const QString& text, double size, QFont::Weight weight,
                                const QColor& colour, int maximumLines, QWidget* parent);

// A UTF-8 text of the model as Qt's.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace lumora::ui
