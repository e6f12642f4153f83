/*
 * Builds an editor for the selected Set's texts and keeps it in step with the view model in both
 * directions. What the user types goes out through the signal handlers, which store it under
 * shownSlot_. Changes come back through refresh(), run once by the constructor and then by the
 * OnScreenRefresh observer. Since a store can lead back to refresh(), text that already matches is
 * left alone, and a focused field is overwritten only when another Set has been selected.
 */
#include "ui/sets/SetNotesPopover.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "text/Text.h"
#include "ui/ThemePalette.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/LineField.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// The label serves as caption, object name and accessible name, so new wording also changes how
// the field is found. Both widgets belong to `parent`; the stretch of 1 gives fields in one row
// equal claims on its width.
QLineEdit* measurementField(const QString& label, QBoxLayout& row, QWidget* parent) {
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    auto* title = new QLabel(label, parent);
    title->setFont(systemFont(8.5, QFont::Bold));
    setTextColour(*title, white(0.48));
    auto* field = new LineField(parent);
    field->setObjectName(label);
    field->setAccessibleName(label);
    title->setBuddy(field);
    field->setPlaceholderText(QStringLiteral("Enter value"));
    field->setFont(systemFont(11.5, QFont::DemiBold));
    field->setFixedHeight(30);
    field->setFrame(false);
    field->setStyleSheet(fieldStyleSheet(8, 9, 0.88));
    column->addWidget(title);
    column->addWidget(field);
    row.addLayout(column, 1);
    return field;
}

// Tab moves on from the notes, as from every other field; Ctrl+Tab types a tab, Qt's convention
// for an editor that lets Tab go.
class NotesTabKey final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the key press here, false leaves it to the editor. The modifiers must be
    // exactly Ctrl, so Ctrl+Shift+Tab passes through. Install it only on a QPlainTextEdit:
    // `watched` is cast without a check.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier) {
            return false;
        }
        // The insertion emits textChanged, so the tab is stored like typed text.
        static_cast<QPlainTextEdit*>(watched)->insertPlainText(QStringLiteral("\t"));
        return true;
    }
};

// Equal text is skipped because setText() would move the cursor to the end. If "1.5" stands in a
// focused field and "1.50" arrives, the field keeps "1.5" unless `force` is set.
void replaceText(QLineEdit& field, const std::string& text, bool force) {
    const QString shown = qt(text);
    if (field.text() != shown && (force || !field.hasFocus())) {
        field.setText(shown);
    }
}

}  // namespace

SetNotesPopover::SetNotesPopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      header_(new PopoverHeader(QString(), this)),
      done_(new QPushButton(QStringLiteral("Done"), this)),
      cameraHeight_(nullptr),
      distance_(nullptr),
      notes_(new QPlainTextEdit(this)),
      clear_(new QPushButton(QStringLiteral("Clear"), this)) {
    setObjectName(QStringLiteral("SetNotesPopover"));
    setFixedWidth(390);
    fillWithPopoverBackground(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(7, 7, 7, 7);
    column->setSpacing(9);

    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(8);
    headerRow->addWidget(header_);
    headerRow->addStretch(1);
    done_->setObjectName(QStringLiteral("SetNotesDoneButton"));
    done_->setFont(systemFont(11, QFont::Bold));
    static_cast<QPushButton*>(done_)->setFlat(true);
    headerRow->addWidget(done_);
    column->addLayout(headerRow);

    auto* measurements = new QHBoxLayout;
    measurements->setSpacing(8);
    // Both fields are null until here, so this must precede the connections and the first
    // refresh(), which dereference them.
    cameraHeight_ = measurementField(QStringLiteral("Camera Height"), *measurements, this);
    distance_ = measurementField(QStringLiteral("Distance to Subject"), *measurements, this);
    column->addLayout(measurements);

    auto* caption = new QLabel(QStringLiteral("ADDITIONAL NOTES"), this);
    QFont captionFont = systemFont(9, QFont::Bold);
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    caption->setFont(captionFont);
    setTextColour(*caption, white(0.42));
    column->addWidget(caption);

    notes_->setObjectName(QStringLiteral("SetNotesEditor"));
    notes_->setAccessibleName(QStringLiteral("Additional notes"));
    caption->setBuddy(notes_);
    notes_->setTabChangesFocus(true);
    // The editor owns the filter, so the two go together.
    notes_->installEventFilter(new NotesTabKey(notes_));
    notes_->setFont(systemFont(12, QFont::Medium));
    notes_->setFixedHeight(126);
    notes_->setFrameShape(QFrame::NoFrame);
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    notes_->verticalScrollBar()->setStyleSheet(thinScrollBarStyleSheet());
    notes_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgba(255,255,255,15); "
                       "border: 1px solid rgba(255,255,255,26); "
                       "border-radius: 10px; padding: 8px; "
                       "color: rgba(255,255,255,224); }"));
    column->addWidget(notes_);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    clear_->setObjectName(QStringLiteral("SetNotesClearButton"));
    clear_->setFont(systemFont(10.5, QFont::Bold));
    static_cast<QPushButton*>(clear_)->setFlat(true);
    setButtonStyle(*clear_, white(0.58));
    footer->addWidget(clear_);
    column->addLayout(footer);

    connect(done_, &QAbstractButton::clicked, this,
            [this] { viewModel_.setTexts().setSetNotesPopoverOpen(false); });
    connect(clear_, &QAbstractButton::clicked, this,
            [this] { viewModel_.setTexts().setNotes("", shownSlot_); });
    // textEdited reports only the user's edits, so setText() in refresh() does not write back to
    // the model.
    connect(cameraHeight_, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel_.setTexts().setCameraHeight(text.toStdString(), shownSlot_);
    });
    connect(distance_, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel_.setTexts().setDistanceToSubject(text.toStdString(), shownSlot_);
    });
    // textChanged fires for setPlainText() as well; the flag keeps refresh() from storing the text
    // it is loading.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        if (!isShowingModel_) {
            viewModel_.setTexts().setNotes(notes_->toPlainText().toStdString(), shownSlot_);
        }
    });

    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

void SetNotesPopover::refresh() {
    const int slot = viewModel_.sets().selectedSetSlot();
    // Must be compared before shownSlot_ is overwritten. With shownSlot_ at 1 and slot 2 selected
    // it is true, and even a focused field takes the new Set's text.
    const bool otherSet = slot != shownSlot_;
    shownSlot_ = slot;
    const auto& texts = viewModel_.setTexts().state();
    header_->setTitle(qt(viewModel_.sets().setSlotLabel(slot) + " Notes"));
    setButtonStyle(*done_,
                   toQColor(accentColor(viewModel_.settings().state().orvoSettings.themeColor)));

    // A slot without an entry gets default measurements here and empty notes below; find() adds
    // nothing to the model.
    const auto measured = texts.setNotesMeasurements.find(slot);
    const SetNotesMeasurements measurements =
        measured != texts.setNotesMeasurements.end() ? measured->second : SetNotesMeasurements{};
    replaceText(*cameraHeight_, measurements.cameraHeight, otherSet);
    replaceText(*distance_, measurements.distanceToSubject, otherSet);

    const auto noted = texts.setNotes.find(slot);
    const std::string notes = noted != texts.setNotes.end() ? noted->second : std::string();
    // Blanks being typed are not stored yet; the editor keeps them while it has the focus.
    if (notes_->toPlainText() != qt(notes) && (otherSet || !notes_->hasFocus())) {
        // setPlainText() emits textChanged before it returns, so the flag has to be up around this
        // call.
        isShowingModel_ = true;
        notes_->setPlainText(qt(notes));
        isShowingModel_ = false;
    }
    // Follows the stored notes, not the editor's text; notes made only of white space count as
    // empty.
    clear_->setEnabled(!text::trimmedWhiteSpace(notes).empty());
}

}  // namespace lumora::ui
