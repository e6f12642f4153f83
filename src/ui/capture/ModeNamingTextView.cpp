/*
 * Edits a naming template as text mixed with one-character chips, keeping document positions and
 * model indexes the same. Keys, pastes and chip drops are turned into a NamingEdit by the naming
 * model and go through applyNamingEdit to replaceRange. The document's change signals then lead to
 * documentChanged, which compares the text with settled_, corrects changes made by other paths and
 * reports the template to the caller. State from the caller takes a separate path,
 * applyNamingState, which rebuilds the document without reporting. Two flags, isApplyingState_ and
 * isApplyingNamingEdit_, tell these paths apart when signals or callbacks re-enter.
 */
#include "ui/capture/ModeNamingTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "ui/capture/ModeNamingChipObject.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/QtColors.h"

namespace lumora::ui {

namespace {

// Typing, chips, the drop measurement and the document default share this font; a different one in
// any of them would put the centring off.
QFont modeNamingTextViewFont() {
    QFont font = systemFont(13, QFont::DemiBold);
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}

QTextCharFormat modeNamingTextViewFormat() {
    QTextCharFormat format;
    format.setFont(modeNamingTextViewFont());
    format.setForeground(white(0.9));
    return format;
}

// It starts from the text format because namingChipFrame reads the font from the chip's own format
// to find the middle of the text beside it.
QTextCharFormat modeNamingTextViewChipFormat(const std::string& title) {
    QTextCharFormat format = modeNamingTextViewFormat();
    format.setObjectType(namingChipObjectType);
    format.setProperty(namingChipTitleProperty, qt(title));
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    return format;
}

// Every line 28 high; whatever the edits, the text stays one paragraph of this form.
void modeNamingTextViewApplyBlockFormat(QTextCursor cursor) {
    QTextBlockFormat block;
    block.setLineHeight(28, QTextBlockFormat::FixedHeight);
    // The cursor is passed by value, so selecting the document here does not move the caller's
    // cursor.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(block);
}

// How far, in whole pixels, the middle of the text lies below the middle of its 28-high line:
// a line of fixed height carries its baseline low, not where the text would be centred.
int modeNamingTextViewTextDrop() {
    // Measured once on a throwaway document and then kept. If the middle of the text comes out at
    // 17.3 in the 28-high line, the drop is lround(3.3) = 3.
    static const int drop = [] {
        QTextDocument probe;
        probe.setDocumentMargin(0);
        QTextCursor cursor(&probe);
        cursor.insertText(QStringLiteral("X"), modeNamingTextViewFormat());
        modeNamingTextViewApplyBlockFormat(cursor);
        (void)probe.size();
        // A line exists only after layout, which asking for the size has just forced.
        const QTextLine line = probe.begin().layout()->lineAt(0);
        if (!line.isValid()) {
            return 0;
        }
        const QFontMetricsF text(modeNamingTextViewFont());
        const double middle = line.y() + line.ascent() - (text.ascent() - text.descent()) / 2;
        return static_cast<int>(std::lround(middle - 14));
    }();
    return drop;
}

// Used for the live document and for the clone that namingTextHeight measures, so both wrap and
// space their lines alike. The handler is registered here too, because a clone gets a layout of
// its own that does not know the chips.
void modeNamingTextViewSetUpDocument(QTextDocument& document, QObject* chipObject) {
    document.setDocumentMargin(0);
    auto frame = document.rootFrame()->frameFormat();
    frame.setLeftMargin(7);
    frame.setRightMargin(7);
    // The 4-point insets above and below, with the lines lifted by what their text drops, so
    // that the text and the chips centred on it sit in the middle of the field.
    const int lift = std::clamp(modeNamingTextViewTextDrop(), 0, 4);
    // A drop of 3 gives 1 above and 7 below. The sum stays 8, so one line of 28 makes 36, the same
    // as emptyHeight.
    frame.setTopMargin(4 - lift);
    frame.setBottomMargin(4 + lift);
    document.rootFrame()->setFrameFormat(frame);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document.setDefaultTextOption(option);
    document.setDefaultFont(modeNamingTextViewFont());
    document.documentLayout()->registerHandler(namingChipObjectType, chipObject);
}

}  // namespace

ModeNamingTextView::ModeNamingTextView(QWidget* parent)
    : QTextEdit(parent), chipObject_(new ModeNamingChipObject(this)) {
    setObjectName(QStringLiteral("ModeNamingTextView"));
    setAccessibleName(QStringLiteral("Naming template"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setUndoRedoEnabled(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, white(0.9));
    setPalette(colours);
    setCursorWidth(2);
    // The document is set up before the signals are connected, so these first changes do not reach
    // documentChanged.
    modeNamingTextViewSetUpDocument(*document(), chipObject_);
    resetTypingFormat();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // This signal precedes contentsChanged. If several starts arrive before the text is taken in,
    // the lowest is kept: 7 and then 3 leaves 3.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        const auto start = static_cast<std::size_t>(std::max(position, 0));
        changeStart_ = std::min(changeStart_.value_or(start), start);
    });
    connect(document(), &QTextDocument::redoAvailable, this,
            [this](bool available) { redoAvailable_ = available; });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { documentChanged(); });
    fitHeight();
}

// The document outlives this class's members, as the base class destroys it later; a signal sent
// then would run the lambdas on members already gone.
ModeNamingTextView::~ModeNamingTextView() {
    document()->disconnect(this);
}

void ModeNamingTextView::setOnEdit(std::function<void(const std::string&)> onEdit) {
    onEdit_ = std::move(onEdit);
}

void ModeNamingTextView::applyNamingState(const std::string& namingTemplate,
                                          const std::vector<std::string>& availableTitles,
                                          bool enabled) {
    // hasState_ lets the first call through even when enabled equals the member's initial value.
    if (!hasState_ || enabled_ != enabled) {
        hasState_ = true;
        enabled_ = enabled;
        setReadOnly(!enabled);
        // setReadOnly picks interaction flags of its own, so this must follow it; otherwise a
        // disabled field could still be selected with the mouse.
        setTextInteractionFlags(enabled ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
        setCursor(enabled ? Qt::IBeamCursor : Qt::ArrowCursor);
        viewport()->setCursor(enabled ? Qt::IBeamCursor : Qt::ArrowCursor);
    }
    // The titles of the last call are compared with the new ones, so availableTitles_ may be
    // replaced only after this.
    const auto rebuild = namingFieldUpdate(fieldText(), availableTitles_, namingTemplate,
                                           availableTitles, selectedRange());
    availableTitles_ = availableTitles;
    // The new titles are kept even when the text is not rebuilt. During an own edit the caller's
    // callback can lead back here, and rebuilding then would replace the text before
    // replaceAsOwnEdit has placed its caret.
    if (!rebuild || isApplyingNamingEdit_) {
        return;
    }
    // While this is set documentChanged returns at once, so the caller's own state is not written
    // back to it.
    isApplyingState_ = true;
    // A change from outside is no step of the user's: it is not undone.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    replaceRange(0, 0, rebuild->text);
    // Turning undo off has also emptied the undo history, so older steps cannot be replayed onto
    // the rebuilt text.
    document()->setUndoRedoEnabled(true);
    QTextCursor selection(document());
    selection.setPosition(static_cast<int>(rebuild->selection.location));
    selection.setPosition(static_cast<int>(rebuild->selection.location + rebuild->selection.length),
                          QTextCursor::KeepAnchor);
    setTextCursor(selection);
    resetTypingFormat();
    // documentChanged skipped these changes, so its bookkeeping is brought up to date by hand; a
    // stale settled_ would make the next keystroke look like a change of the whole text.
    settled_ = fieldText();
    changeStart_.reset();
    isApplyingState_ = false;
    fitHeight();
}

// Flattens the document so that an index into the text is also a document position: a paragraph
// break takes one position there and one newline here. The titles run parallel to the chip
// characters, the n-th title belonging to the n-th of them.
NamingFieldText ModeNamingTextView::fieldText() const {
    NamingFieldText field;
    for (auto block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            field.text += u'\n';
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const auto part = fragment.fragment();
            const QString text = part.text();
            const bool isChip = part.charFormat().objectType() == namingChipObjectType;
            // A chip character without the chip format gets an empty title, which keeps the two
            // sequences in step.
            const std::string title =
                isChip
                    ? part.charFormat().property(namingChipTitleProperty).toString().toStdString()
                    : std::string();
            // Equal chips side by side share one format and so can form one fragment; going by
            // character gives each its own title.
            for (const QChar unit : text) {
                field.text += static_cast<char16_t>(unit.unicode());
                if (unit.unicode() == namingChipCharacter) {
                    field.chipTitles.push_back(title);
                }
            }
        }
    }
    return field;
}

NamingRange ModeNamingTextView::selectedRange() const {
    const auto cursor = textCursor();
    return {static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())};
}

// Replaces a range with text and chips. It signals several changes and opens no edit block, so the
// caller must open one, as replaceAsOwnEdit does, or hold isApplyingState_.
void ModeNamingTextView::replaceRange(int location, int length,
                                      const NamingFieldText& replacement) {
    QTextCursor cursor(document());
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    std::size_t chip = 0;
    QString run;
    // Plain characters collect in run and are inserted before the next chip: A, chip, B becomes
    // three insertions, each with its own format.
    const auto flush = [&] {
        if (!run.isEmpty()) {
            cursor.insertText(run, modeNamingTextViewFormat());
            run.clear();
        }
    };
    for (const char16_t unit : replacement.text) {
        if (unit == namingChipCharacter && chip < replacement.chipTitles.size() &&
            !replacement.chipTitles[chip].empty()) {
            flush();
            cursor.insertText(QString(QChar(namingChipCharacter)),
                              modeNamingTextViewChipFormat(replacement.chipTitles[chip]));
            ++chip;
            continue;
        }
        // A chip character without a title goes in as plain text but still uses up its entry, so
        // later chips keep their own titles.
        if (unit == namingChipCharacter) {
            ++chip;
        }
        run += QChar(unit);
    }
    flush();
    modeNamingTextViewApplyBlockFormat(cursor);
}

// Refuses an edit that lies outside the text or arrives while another is being applied; the drop
// handler uses the result to reject the drop.
bool ModeNamingTextView::applyNamingEdit(const NamingEdit& edit) {
    // The count includes the final paragraph separator, which is not part of the text.
    const auto size = static_cast<std::size_t>(document()->characterCount() - 1);
    // The location is tested first so that the unsigned subtraction cannot wrap. With size 10,
    // location 8 and length 3, 2 < 3 refuses the edit.
    if (isApplyingNamingEdit_ || edit.location > size || size - edit.location < edit.length) {
        return false;
    }
    replaceAsOwnEdit(edit, false);
    return true;
}

void ModeNamingTextView::replaceAsOwnEdit(const NamingEdit& edit, bool joinsLastStep) {
    isApplyingNamingEdit_ = true;
    QTextCursor block(document());
    if (joinsLastStep) {
        // Joining puts the correction into the step of the change it corrects, so one undo takes
        // both back.
        block.joinPreviousEditBlock();
    } else {
        block.beginEditBlock();
    }
    replaceRange(static_cast<int>(edit.location), static_cast<int>(edit.length), edit.replacement);
    // Closing the block sends contentsChanged, so documentChanged and the caller's callback run
    // here, while the flag is still set and before the caret is placed.
    block.endEditBlock();
    QTextCursor caret(document());
    // The size is read again after the edit, and a caret beyond the end is pulled back to it.
    caret.setPosition(static_cast<int>(std::min<std::size_t>(
        edit.caret, static_cast<std::size_t>(document()->characterCount() - 1))));
    setTextCursor(caret);
    resetTypingFormat();
    isApplyingNamingEdit_ = false;
}

// Every change of the text arrives here once it is whole. The field's own edits and undo and
// redo, which replay edits that kept the rules, are taken as they are. Any other change,
// whichever path of the text view made it (its context menu, an input method, a drop, which
// wraps the field's own insertion in its removal of the dragged text), is corrected by the same
// rules as the field's own edits, in the same undo step.
void ModeNamingTextView::documentChanged() {
    if (isApplyingState_) {
        return;
    }
    const auto field = fieldText();
    // The start goes along because the texts alone can be ambiguous: between aa and aaa nothing
    // shows which letter is new. It is cleared before the returns below so that it cannot leak
    // into the next change.
    const auto changeStart = changeStart_.value_or(field.length());
    changeStart_.reset();
    // A change of formatting alone ends here and is not reported.
    if (field == settled_) {
        return;
    }
    // A new edit drops what redo would bring back before the document reports it; after undo
    // there is something to redo, and a redo of the last step announces that none is left only
    // after its report.
    const bool replaying = document()->isRedoAvailable() || redoAvailable_;
    if (!isApplyingNamingEdit_ && !replaying) {
        if (const auto correction = namingChangeCorrection(settled_, field, changeStart)) {
            // Its own report takes the corrected text in.
            replaceAsOwnEdit(*correction, true);
            return;
        }
    }
    // Stored before the report, because the callback may call applyNamingState, which sets
    // settled_ itself; storing afterwards would overwrite that with the older text.
    settled_ = field;
    reportEdit();
}

// What typing inserts next. With a selection the text view would restyle the selected text
// (its chips included), so only a bare caret takes the format.
void ModeNamingTextView::resetTypingFormat() {
    if (!textCursor().hasSelection()) {
        setCurrentCharFormat(modeNamingTextViewFormat());
    }
}

void ModeNamingTextView::reportEdit() {
    resetTypingFormat();
    fitHeight();
    // A copy: writing the template redraws the card, which hands the field a new callback.
    if (const auto onEdit = onEdit_) {
        onEdit(templateText());
    }
}

// Keys that change the text are turned into own edits here, so the separator rules are applied
// before the text changes. The rest goes to the base class, whose changes documentChanged checks
// afterwards.
void ModeNamingTextView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Paste comes back through insertFromMimeData and becomes an own edit there.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::SelectAll) || isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const auto field = fieldText();
    const auto selection = selectedRange();
    if (event->matches(QKeySequence::Cut)) {
        // copy() must come first, as it reads the selection that the edit removes. With nothing
        // selected the clipboard is left alone.
        if (selection.length > 0) {
            copy();
            applyNamingEdit(adjustedNamingEdit(field, selection.location, selection.length, {}));
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // A selection is deleted as it stands; for a bare caret the model picks the range. If it
        // gives none, the key is still consumed and the text stays.
        auto range = std::optional<NamingRange>(selection);
        if (selection.length == 0) {
            range = event->key() == Qt::Key_Backspace
                        ? namingBackspaceRange(field, selection.location)
                        : namingDeleteRange(field, selection.location);
        }
        if (range) {
            applyNamingEdit(adjustedNamingEdit(field, range->location, range->length, {}));
        }
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Control characters fail this test, and so does the chip character, which typed as text would
    // otherwise look like a chip without a title.
    const bool printable =
        !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar unit) {
            return unit.isPrint() && unit.unicode() != namingChipCharacter;
        });
    // Control and Meta combinations are left to the base class as commands; Alt is not ruled out,
    // so characters typed with it still go in.
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const std::u16string units(reinterpret_cast<const char16_t*>(typed.utf16()),
                                   static_cast<std::size_t>(typed.size()));
        applyNamingEdit(adjustedNamingEdit(field, selection.location, selection.length,
                                           plainNamingFieldText(units)));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

QMimeData* ModeNamingTextView::createMimeDataFromSelection() const {
    // The caller takes ownership. The data holds text alone, so chip formats do not travel; with
    // nothing to copy it stays empty.
    auto* data = new QMimeData;
    if (const auto copied = copiedNamingText(fieldText(), selectedRange())) {
        data->setText(qt(*copied));
    }
    return data;
}

bool ModeNamingTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void ModeNamingTextView::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || isReadOnly()) {
        return;
    }
    // The titles known now decide what becomes a chip, whatever they were when the text was
    // copied.
    const auto pasted = pastedNamingText(source->text().toStdString(), availableTitles_);
    const auto selection = selectedRange();
    applyNamingEdit(adjustedNamingEdit(fieldText(), selection.location, selection.length, pasted));
}

std::optional<QRect> ModeNamingTextView::chipRect(int position) const {
    const auto field = fieldText();
    if (position < 0 || static_cast<std::size_t>(position) >= field.length() ||
        field.text[static_cast<std::size_t>(position)] != namingChipCharacter) {
        return std::nullopt;
    }
    QTextCursor cursor(document());
    cursor.setPosition(position);
    // cursorRect answers in viewport coordinates, so its x needs no scroll correction, while the
    // top computed below does.
    const QRect before = cursorRect(cursor);
    const QTextCharFormat format = [&] {
        QTextCursor inside(document());
        // A cursor reports the format of the character before it, so it has to stand just after
        // the chip.
        inside.setPosition(position + 1);
        return inside.charFormat();
    }();
    const QSizeF size = chipObject_->intrinsicSize(document(), position, format);
    // The left edge is passed as 0 because just the vertical place of this frame is used. A frame
    // at 30.5 with the view scrolled by 10 gives a top of 31 - 10 = 21.
    const QRectF frame = namingChipFrame(*document(), position, format, 0, size.width());
    const int top = static_cast<int>(std::lround(frame.y())) - verticalScrollBar()->value();
    return QRect(before.x(), top, static_cast<int>(size.width()), static_cast<int>(size.height()));
}

std::optional<std::pair<int, std::string>> ModeNamingTextView::chipAt(const QPoint& point) const {
    const auto field = fieldText();
    const QPointF inDocument =
        point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The fuzzy hit is the nearest caret position, which for the right half of a chip lies after
    // it. For a chip at 4 that is 5, so 5 and then 4 are tried, and the rectangle test rules out
    // near misses.
    const int hit = document()->documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
    for (const int position : {hit, hit - 1}) {
        const auto rect = chipRect(position);
        if (rect && rect->contains(point)) {
            std::size_t chip = 0;
            // Counting the chip characters before this one gives its index among the titles.
            for (int index = 0; index < position; ++index) {
                chip += field.text[static_cast<std::size_t>(index)] == namingChipCharacter;
            }
            const std::string& title = field.chipTitles[chip];
            if (!title.empty()) {
                return std::pair{position, title};
            }
        }
    }
    return std::nullopt;
}

void ModeNamingTextView::mousePressEvent(QMouseEvent* event) {
    if (!isReadOnly() && event->button() == Qt::LeftButton) {
        if (auto chip = chipAt(event->position().toPoint())) {
            // The base class does not see this press, so no selection starts; release or movement
            // decides whether it was a click or a drag.
            pressedChip_ = chip;
            pressPoint_ = event->position().toPoint();
            event->accept();
            return;
        }
    }
    pressedChip_.reset();
    QTextEdit::mousePressEvent(event);
}

void ModeNamingTextView::mouseMoveEvent(QMouseEvent* event) {
    if (pressedChip_) {
        if ((event->position().toPoint() - pressPoint_).manhattanLength() >=
            QApplication::startDragDistance()) {
            // The pair is copied, so the title outlives the reset below. The press is cleared
            // first because the drag runs its own loop until the drop.
            const auto [position, title] = *pressedChip_;
            pressedChip_.reset();
            startChipDrag(position, title);
        }
        event->accept();
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

// A click on a chip puts the caret before it, or after it from its middle rightwards.
void ModeNamingTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (pressedChip_) {
        const int position = pressedChip_->first;
        pressedChip_.reset();
        // The text may have changed since the press; if no chip is left at that position, the
        // caret stays where it is.
        if (const auto rect = chipRect(position)) {
            setFocus(Qt::MouseFocusReason);
            QTextCursor caret(document());
            // For a chip at position 4 whose middle is at x 50, a release at 40 puts the caret at
            // 4 and one at 55 puts it at 5.
            caret.setPosition(static_cast<int>(caretBesideChip(static_cast<std::size_t>(position),
                                                               event->position().x(),
                                                               rect->x() + rect->width() / 2.0)));
            setTextCursor(caret);
        }
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void ModeNamingTextView::startChipDrag(int position, const std::string& title) {
    auto* data = new QMimeData;
    // The only type it carries: a chip never lands in another application.
    data->setData(qt(namingTokenMimeType()), QByteArray::fromStdString(title));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (const auto rect = chipRect(position)) {
        drag->setPixmap(viewport()->grab(*rect));
        // The image stays under the pointer as it was grabbed: a press at (50, 18) on a chip at
        // (40, 10) gives (10, 8).
        drag->setHotSpot(pressPoint_ - rect->topLeft());
    }
    // The result is not used: dropEvent makes the whole move as one edit, so nothing has to be
    // removed here.
    drag->exec(Qt::MoveAction);
}

// Collects what the model needs to judge a drop: whether the field is editable, whether the drag
// began here, the dragged title and the chip under the pointer. Moves and the drop itself both ask
// here, so the feedback matches the outcome.
std::optional<NamingDrop> ModeNamingTextView::dropTarget(const QDropEvent& event) const {
    const QString type = qt(namingTokenMimeType());
    const auto* data = event.mimeData();
    std::optional<std::string> dragged;
    if (data != nullptr && data->hasFormat(type)) {
        dragged = data->data(type).toStdString();
    }
    std::optional<std::string> target;
    if (const auto chip = chipAt(event.position().toPoint())) {
        target = chip->second;
    }
    return namingDropTarget(!isReadOnly(), dragSource(event) == this, dragged, target);
}

void ModeNamingTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(qt(namingTokenMimeType()))) {
        // Entered from this field: the moves decide where it may land.
        if (!isReadOnly() && dragSource(*event) == this) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void ModeNamingTextView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(qt(namingTokenMimeType()))) {
        if (dropTarget(*event)) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void ModeNamingTextView::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasFormat(qt(namingTokenMimeType()))) {
        // The target is worked out again at the drop point instead of being remembered from the
        // last move.
        const auto target = dropTarget(*event);
        if (target && applyNamingEdit(namingDropEdit(fieldText(), *target, availableTitles_))) {
            event->setDropAction(Qt::MoveAction);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    // Other drops, such as plain text, are made by the base class and corrected in
    // documentChanged.
    QTextEdit::dropEvent(event);
}

int ModeNamingTextView::namingTextHeight(int width) const {
    if (document()->isEmpty()) {
        return emptyHeight;
    }
    // A clone is measured so that asking about another width does not lay out the visible document
    // again. Two lines give 2 * 28 + 8 = 64.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    modeNamingTextViewSetUpDocument(*copy, chipObject_);
    // The side margins take 14, so 15 leaves the text at least one pixel.
    copy->setTextWidth(std::max(width, 15));
    return static_cast<int>(std::ceil(copy->size().height()));
}

QSize ModeNamingTextView::sizeHint() const {
    return {QTextEdit::sizeHint().width(), namingTextHeight(width())};
}

QSize ModeNamingTextView::minimumSizeHint() const {
    return {0, emptyHeight};
}

// The layout asks the height for its width; a change of the text may change it.
void ModeNamingTextView::fitHeight() {
    const int height = namingTextHeight(width());
    // updateGeometry can lead to a resize, which calls this again; comparing with the last height
    // ends that loop.
    if (height != fittedHeight_) {
        fittedHeight_ = height;
        updateGeometry();
    }
}

void ModeNamingTextView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // A new width can wrap the text into a different number of lines.
    fitHeight();
}

}  // namespace lumora::ui
