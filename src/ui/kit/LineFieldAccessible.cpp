/*
 * Presents a QLineEdit to assistive technology through Qt's text and editable text interfaces.
 * Reads start from shownText, which applies the echo mode, so a hidden field gives away its length
 * at most. Selection and caret calls go straight to the field, which holds all the state; nothing
 * is cached here. Calls that change the text first check that the field is not read-only.
 */
#include "ui/kit/LineFieldAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

#include "ui/kit/AccessibleValueText.h"

namespace lumora::ui {

LineFieldAccessible::LineFieldAccessible(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a QLineEdit.
QLineEdit* LineFieldAccessible::field() const {
    return static_cast<QLineEdit*>(widget());
}

QString LineFieldAccessible::shownText() const {
    switch (field()->echoMode()) {
        case QLineEdit::Normal:
            return field()->text();
        case QLineEdit::NoEcho:
            return {};
        // Password and PasswordEchoOnEdit both come here, the latter even while its text is being
        // edited. One star stands for each QChar, so offsets match the field's own: "abc" reads as
        // "***".
        default:
            return QString(field()->text().size(), QLatin1Char('*'));
    }
}

QString LineFieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return shownText();
    }
    QString read = QAccessibleWidget::text(t);
    // An empty field says what it asks for.
    if (read.isEmpty() && t == QAccessible::Description) {
        read = field()->placeholderText();
    }
    return read;
}

void LineFieldAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // QLineEdit::setText would change a read-only field too, since read-only stops only the user's
    // editing; the check has to be made here.
    if (!field()->isReadOnly()) {
        field()->setText(text);
    }
}

QAccessible::State LineFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = field()->isReadOnly();
    state.editable = !field()->isReadOnly();
    state.selectableText = true;
    // NoEcho counts as a password field as well, though its shown text is empty rather than stars.
    state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
    return state;
}

// The result is a void pointer, so each case must cast to the exact interface first: with several
// base classes their addresses within the object differ.
void* LineFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString LineFieldAccessible::text(int startOffset, int endOffset) const {
    return textBetween(shownText(), startOffset, endOffset);
}

int LineFieldAccessible::characterCount() const {
    return static_cast<int>(shownText().size());
}

// A reader asks about the caret's place with an offset of -2; a hidden text has no words.
template <typename Read>
QString LineFieldAccessible::readAround(int offset, int* startOffset, int* endOffset,
                                        Read read) const {
    // Returning before the read runs means the offsets must be set here; otherwise the callback
    // sets them through the pointers its caller captured.
    if (field()->echoMode() != QLineEdit::Normal) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return read(offset == -2 ? cursorPosition() : offset);
}

QString LineFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                              int* startOffset, int* endOffset) const {
    return readAround(offset, startOffset, endOffset, [&](int at) {
        return textPiece(shownText(), at, type, TextPiece::before, startOffset, endOffset);
    });
}

QString LineFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                             int* startOffset, int* endOffset) const {
    return readAround(offset, startOffset, endOffset, [&](int at) {
        return textPiece(shownText(), at, type, TextPiece::after, startOffset, endOffset);
    });
}

QString LineFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                          int* startOffset, int* endOffset) const {
    return readAround(offset, startOffset, endOffset, [&](int at) {
        return textPiece(shownText(), at, type, TextPiece::at, startOffset, endOffset);
    });
}

QString LineFieldAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void LineFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // The end is exclusive: three characters selected from position 1 give 1 and 4. Any index but
    // 0, or no selection, leaves both at 0.
    if (selectionIndex == 0 && field()->hasSelectedText()) {
        *startOffset = static_cast<int>(field()->selectionStart());
        *endOffset = *startOffset + static_cast<int>(field()->selectionLength());
    }
}

int LineFieldAccessible::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

// A line edit holds a single selection, so adding one replaces the one before.
void LineFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void LineFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        field()->deselect();
    }
}

void LineFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // QLineEdit takes a start and a length, not an end: offsets 1 and 4 become start 1, length
        // 3.
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int LineFieldAccessible::cursorPosition() const {
    return field()->cursorPosition();
}

void LineFieldAccessible::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

// Where a character lies on the screen, measured from the caret's place: the field scrolls a
// long text, and the caret is where it shows it from.
QRect LineFieldAccessible::characterRect(int offset) const {
    const QString shown = shownText();
    // The place after the last character has no rectangle, so an offset equal to the length is
    // turned away too.
    if (offset < 0 || offset >= shown.size()) {
        return {};
    }
    const QFontMetrics metrics(field()->font());
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caret.center().x();
    // The distance from the caret to the character, negative when it lies to the left. With
    // characters 8 pixels wide, the caret at 5 and offset 2, it is 16 - 40 = -24.
    const int before = metrics.horizontalAdvance(shown.left(offset)) -
                       metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
    const QRect local(caretX + before, caret.top(), metrics.horizontalAdvance(shown.at(offset)),
                      caret.height());
    // Only the corner needs mapping to the screen; the size stays as it is.
    return {field()->mapToGlobal(local.topLeft()), local.size()};
}

// The point comes in screen coordinates, and one outside the field gives -1 instead of the nearest
// character.
int LineFieldAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = field()->mapFromGlobal(point);
    return field()->rect().contains(local) ? field()->cursorPositionAt(local) : -1;
}

void LineFieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The order matters: the second move decides where the caret stays, so the start of the
    // stretch is what the field keeps in view. The moves also drop any selection.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
}

void LineFieldAccessible::deleteText(int startOffset, int endOffset) {
    if (!field()->isReadOnly()) {
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->del();
    }
}

void LineFieldAccessible::insertText(int offset, const QString& text) {
    if (!field()->isReadOnly()) {
        // Moving the caret clears the selection, which insert would otherwise replace.
        field()->setCursorPosition(offset);
        field()->insert(text);
    }
}

void LineFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (!field()->isReadOnly()) {
        field()->setSelection(startOffset, endOffset - startOffset);
        // Inserting over a selection replaces it: 0, 2 and "Hi" turn "abc" into "Hic".
        field()->insert(text);
    }
}

}  // namespace lumora::ui
