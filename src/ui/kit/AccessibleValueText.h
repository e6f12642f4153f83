#pragma once

#include <QAccessible>
#include <QString>

namespace lumora::ui {

// The part of `text` from `startOffset` to `endOffset` a reader asks for, clamped to the text; an
// end of -1 is the text's end.
QString textBetween(const QString& text, int startOffset, int endOffset);

// Which piece of a text a reader asks for: the one at an offset, the one before it or after it.
enum class TextPiece { at, before, after };
// The character, word or sentence of a one-line `text` at, before or after `offset`, with its
// place in `startOffset` and `endOffset`; the whole text for a line or a paragraph. Qt 6.4's own
// never returns for some texts (a lone dash, read by word), which would hang the application
// under the reader asking.
QString textPiece(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                  TextPiece piece, int* startOffset, int* endOffset);

// The value of an element, offered as read-only text: the form in which a value that is not a
// number (a format list, a count with its unit, a camera setting) reaches a screen reader.
class AccessibleValueText : public QAccessibleTextInterface {
public:
    virtual QString valueText() const = 0;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
};

}  // namespace lumora::ui
