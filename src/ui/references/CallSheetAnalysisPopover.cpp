/*
 * Shows the contacts found in a call sheet and lets the user select, filter, order, edit and add
 * them. The view model owns the contacts: clicks call it, and its change signal runs refresh,
 * which brings the whole view up to date from its state. The filter and the order are kept here,
 * so their pickers call refresh directly. refresh shows one of four bodies, and refreshRows
 * matches row widgets to the shown contacts by id.
 */
#include "ui/references/CallSheetAnalysisPopover.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/Popover.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/references/CallSheetContactEditPopover.h"
#include "ui/references/CallSheetContactPicker.h"
#include "ui/references/CallSheetContactRow.h"
#include "ui/references/CallSheetOrderPicker.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/ReferenceHubStyle.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

const QColor callSheetSuccessGreen = QColor::fromRgbF(0.2F, 0.78F, 0.35F);
const QColor callSheetFailureOrange = QColor::fromRgbF(1.0F, 0.58F, 0.0F);

// The import's result: a tinted, outlined box with its symbol and the message cut after two
// lines.
class CallSheetResultBanner final : public QWidget {
public:
    explicit CallSheetResultBanner(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("CallSheetResultBanner"));
        setFont(systemFont(10, QFont::Bold));
    }

    // Fixes the height to the lines the message takes at the current width: 14 of padding plus the
    // line heights, which count as at least 11 so that the symbol fits. With a line spacing of 12,
    // two lines give 14 + 24 = 38.
    void setResult(const QString& message, bool succeeded) {
        message_ = message;
        succeeded_ = succeeded;
        setFixedHeight(static_cast<int>(
            std::ceil(14 + std::max(11.0, QFontMetricsF(font()).lineSpacing() * lineCount()))));
        update();
    }

    QColor colour() const { return succeeded_ ? callSheetSuccessGreen : callSheetFailureOrange; }
    std::string symbol() const {
        return succeeded_ ? "checkmark.circle.fill" : "exclamationmark.triangle.fill";
    }
    // The message as drawn: at most two lines, the second cut with an ellipsis.
    QStringList shownLines() const {
        // The text gets what the side paddings of 10 each, the symbol's 11 and the gap of 7 leave:
        // 262 in a banner 300 wide. The floor of 1 keeps the width positive while the banner is
        // still too narrow for any text.
        const double width = std::max(1.0, this->width() - 20 - 11 - 7.0);
        QTextLayout layout(message_, font());
        layout.beginLayout();
        QStringList lines;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(width);
            // The second line is given all of the remaining text, elided to the width, so a rest
            // that fits is shown whole. Leaving the loop here means that a third line is never
            // laid out.
            if (lines.size() == 1) {
                lines << QFontMetricsF(font()).elidedText(message_.mid(line.textStart()),
                                                          Qt::ElideRight, width);
                break;
            }
            lines << message_.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        painter.fillPath(roundedShape(frame, 10), withAlpha(colour(), 0.12));
        painter.setPen(QPen(withAlpha(colour(), 0.28), 1));
        // Moved in by half the pen's width, the outline falls whole within the widget, and its
        // radius shrinks by the same half, from 10 to 9.5.
        painter.drawPath(roundedShape(frame.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));
        const QPixmap glyph = symbolPixmap(symbol(), 11, colour(), devicePixelRatioF());
        painter.drawPixmap(QRectF(10, frame.center().y() - 5.5, 11, 11), glyph,
                           QRectF(glyph.rect()));
        painter.setFont(font());
        painter.setPen(white(0.82));
        const double lineHeight = QFontMetricsF(font()).lineSpacing();
        const QStringList lines = shownLines();
        // Centres the block of lines: in a frame 38 high with two lines of 12, the first starts at
        // 19 - 12 = 7.
        double y = frame.center().y() - lineHeight * lines.size() / 2;
        for (const QString& line : lines) {
            // The 28 is left padding, symbol and gap together (10 + 11 + 7); the 38 adds the right
            // padding, which matches the width shownLines wraps to.
            painter.drawText(QRectF(28, y, frame.width() - 38, lineHeight),
                             Qt::AlignVCenter | Qt::AlignLeft, line);
            y += lineHeight;
        }
    }

    // A new width can change the number of lines, so the height is worked out again. Fixing the
    // height may resize the banner once more, but at the same width the next pass gets the same
    // height and the chain ends.
    void resizeEvent(QResizeEvent*) override { setResult(message_, succeeded_); }

private:
    int lineCount() const { return std::max<int>(1, static_cast<int>(shownLines().size())); }

    QString message_;
    bool succeeded_ = false;
};

// Builds a centred placeholder of fixed height for a body without a list. With a spinner it puts
// spinner and text in one row and ignores `symbol`; without, the symbol stands over the wrapped
// text. The widget has no parent until a layout takes it.
QWidget* callSheetBodyState(const std::string& symbol, const QString& text, double textOpacity,
                            QFont::Weight weight, int height, bool withSpinner) {
    auto* state = new QWidget;
    state->setFixedHeight(height);
    auto* outer = new QVBoxLayout(state);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    if (withSpinner) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addStretch(1);
        row->addWidget(new SmallSpinner);
        row->addWidget(hubTextLabel(text, 10.5, weight, white(textOpacity)));
        row->addStretch(1);
        outer->addLayout(row);
    } else {
        auto* glyph = new QLabel;
        glyph->setPixmap(symbolPixmap(symbol, 18, white(0.42), 2));
        glyph->setAlignment(Qt::AlignCenter);
        outer->addWidget(glyph);
        outer->addSpacing(6);
        auto* label = hubTextLabel(text, 10.5, weight, white(textOpacity));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        outer->addWidget(label);
    }
    outer->addStretch(1);
    return state;
}

}  // namespace

// The widgets made here without a parent get this popover as their ancestor when they are added to
// its layouts. The picker callbacks store the new choice and then refresh themselves, since the
// choice is kept here and not in the view model.
CallSheetAnalysisPopover::CallSheetAnalysisPopover(DockViewModel& viewModel, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      roleFilter_(qt(references::allRolesFilter)),
      subtitle_(hubTextLabel({}, 9, QFont::DemiBold, white(0.42))),
      selectAll_(new HubCapsuleButton({.text = QStringLiteral("Select All"),
                                       .fontSize = 8.8,
                                       .weight = QFont::Bold,
                                       .foreground = white(0.8),
                                       .fill = white(0.08),
                                       .fixedWidth = 70})),
      selectNone_(new HubCapsuleButton({.text = QStringLiteral("Select None"),
                                        .fontSize = 8.8,
                                        .weight = QFont::Bold,
                                        .foreground = white(0.8),
                                        .fill = white(0.08),
                                        .fixedWidth = 78})),
      add_(new HubCapsuleButton({.text = QStringLiteral("Add to Contacts"),
                                 .fontSize = 8.8,
                                 .foreground = QColor::fromRgbF(0, 0, 0, 0.84F),
                                 .fixedWidth = 92})),
      filterRow_(new QWidget),
      rolePicker_(new CallSheetContactPicker(QStringLiteral("Filter"), 170,
                                             [this](const QString& option) {
                                                 roleFilter_ = option;
                                                 refresh();
                                             })),
      orderPicker_(new CallSheetOrderPicker([this](references::CallSheetContactOrderMode mode) {
          orderMode_ = mode;
          refresh();
      })),
      banner_(new CallSheetResultBanner),
      reading_(callSheetBodyState({}, QStringLiteral("Reading call sheet..."), 0.7, QFont::Bold, 92,
                                  true)),
      noContacts_(callSheetBodyState(
          "person.text.rectangle",
          QStringLiteral("Analyze a call sheet to find names, roles, phones, and emails."), 0.58,
          QFont::DemiBold, 112, false)),
      noMatch_(callSheetBodyState("line.3.horizontal.decrease.circle",
                                  QStringLiteral("No contacts match this filter."), 0.58,
                                  QFont::Bold, 92, false)),
      list_(nullptr),
      listLayout_(nullptr),
      editPopover_(new Popover(this, PopoverEdge::right)) {
    setObjectName(QStringLiteral("CallSheetAnalysisPopover"));
    auto* layout = hubPopoverColumn(*this, 560, 8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        hubTextLabel(QStringLiteral("Call Sheet Contacts"), 13, QFont::Black, white(0.88)));
    titles->addWidget(subtitle_);
    header->addLayout(titles);
    header->addStretch(1);
    header->addWidget(selectAll_);
    header->addWidget(selectNone_);
    header->addWidget(add_);
    layout->addLayout(header);

    layout->addWidget(hubDivider());

    auto* filters = new QHBoxLayout(filterRow_);
    filters->setContentsMargins(2, 0, 2, 0);
    filters->setSpacing(8);
    filters->addWidget(rolePicker_);
    filters->addWidget(orderPicker_);
    filters->addStretch(1);
    layout->addWidget(filterRow_);
    layout->addWidget(banner_);

    for (auto* state : {reading_, noContacts_, noMatch_}) {
        layout->addWidget(state);
    }
    auto* listContent = new QWidget;
    listLayout_ = new QVBoxLayout(listContent);
    listLayout_->setContentsMargins(0, 2, 0, 2);
    listLayout_->setSpacing(5);
    // Rows are inserted before this stretch, so a list shorter than its frame keeps them at the
    // top.
    listLayout_->addStretch(1);
    list_ = hubScrollArea(listContent);
    list_->setObjectName(QStringLiteral("CallSheetContactList"));
    layout->addWidget(list_);

    editPopover_->setOpenFlagWriter([this](bool open) {
        if (!open) {
            editingContact_.reset();
        }
    });
    connect(selectAll_, &QAbstractButton::clicked, this,
            [this] { viewModel_.callSheetContacts().setAllCallSheetContactsSelected(true); });
    connect(selectNone_, &QAbstractButton::clicked, this,
            [this] { viewModel_.callSheetContacts().setAllCallSheetContactsSelected(false); });
    connect(add_, &QAbstractButton::clicked, this,
            [this] { viewModel_.callSheetContacts().addSelectedCallSheetContactsToContacts(); });
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { refresh(); });
    refresh();
}

QWidget& CallSheetAnalysisPopover::bodyWidget() const {
    switch (body_) {
        case CallSheetAnalysisBody::reading:
            return *reading_;
        case CallSheetAnalysisBody::noContacts:
            return *noContacts_;
        case CallSheetAnalysisBody::noMatch:
            return *noMatch_;
        case CallSheetAnalysisBody::list:
            return *list_;
    }
    return *list_;
}

// Follows rowOrder_, as the map is sorted by id and not by what is shown. refreshRows fills both
// together, so at() finds each id.
std::vector<CallSheetContactRow*> CallSheetAnalysisPopover::rows() const {
    std::vector<CallSheetContactRow*> shown;
    for (const auto& id : rowOrder_) {
        shown.push_back(rows_.at(id));
    }
    return shown;
}

CallSheetContactEditPopover* CallSheetAnalysisPopover::editor() const {
    return editor_.data();
}

// Builds a new editor for the contact and gives it to the popover before presenting it. The
// editor's first callback passes the edited contact to the view model and then closes; the second
// closes without passing anything on.
void CallSheetAnalysisPopover::edit(const CallSheetContactCandidate& contact) {
    editingContact_ = contact;
    // The editor fills its fields once, from the contact as it is now.
    editor_ = new CallSheetContactEditPopover(
        contact,
        [this](const CallSheetContactCandidate& edited) {
            viewModel_.callSheetContacts().updateCallSheetContact(edited);
            closeEditor();
        },
        [this] { closeEditor(); });
    editPopover_->setContent(editor_);
    editPopover_->setPresented(true);
}

void CallSheetAnalysisPopover::closeEditor() {
    editingContact_.reset();
    editPopover_->setPresented(false);
}

// Updates the parts in one pass from the view model's state. The subtitle and the Add button count
// all contacts, while the body and the rows use the filtered ones, so a selected contact hidden by
// the filter still counts.
void CallSheetAnalysisPopover::refresh() {
    const auto& state = viewModel_.callSheetContacts().state();
    const auto& contacts = state.callSheetContacts;
    const auto shown =
        references::filteredCallSheetContacts(contacts, roleFilter_.toStdString(), orderMode_);
    const int selected = selectedCallSheetContactCount(contacts);

    subtitle_->setText(qt(callSheetAnalysisSubtitle(contacts)));
    selectAll_->setEnabled(!contacts.empty());
    selectNone_->setEnabled(!contacts.empty());
    auto look = add_->look();
    look.fill = hubThemeAccent(viewModel_);
    // Dimmed for want of a selection only; while it imports it is off but not dimmed.
    look.disabledOpacity = selected == 0 ? 0.45 : 1;
    add_->setLook(look);
    add_->setBusy(state.isAddingCallSheetContacts);
    add_->setEnabled(selected > 0 && !state.isAddingCallSheetContacts);

    filterRow_->setVisible(!contacts.empty());
    QStringList options;
    for (const auto& option : references::callSheetRoleFilterOptions(contacts)) {
        options << qt(option);
    }
    rolePicker_->setOptions(options, roleFilter_);
    orderPicker_->setSelection(orderMode_);

    banner_->setVisible(!state.callSheetContactImportMessage.empty());
    // The cast is needed because the banner's class is local to this source file, and it holds
    // because the constructor creates banner_ as that type.
    static_cast<CallSheetResultBanner*>(banner_)->setResult(qt(state.callSheetContactImportMessage),
                                                            state.callSheetContactImportSucceeded);

    body_ = callSheetAnalysisBody(state.isAnalyzingCallSheet, contacts.size(), shown.size());
    reading_->setVisible(body_ == CallSheetAnalysisBody::reading);
    noContacts_->setVisible(body_ == CallSheetAnalysisBody::noContacts);
    noMatch_->setVisible(body_ == CallSheetAnalysisBody::noMatch);
    list_->setVisible(body_ == CallSheetAnalysisBody::list);
    list_->setFixedHeight(std::max(0, static_cast<int>(callSheetContactListHeight(shown.size()))));
    refreshRows(shown);
    // Comes last, as the content's size depends on which parts are visible and on the list's
    // height set above.
    refitHubPopoverContent(*this);
}

// Reuses the row of each contact that stays. The first loop moves found rows from rows_ to `kept`
// and makes the missing ones, so what is left in rows_ has no shown contact and is dropped; the
// last loop sets the order. Going from A, B, C to C, D keeps C, makes D, drops A and B, and ends
// in the order C, D.
void CallSheetAnalysisPopover::refreshRows(const std::vector<CallSheetContactCandidate>& shown) {
    std::map<Uuid, CallSheetContactRow*> kept;
    for (const auto& contact : shown) {
        CallSheetContactRow* row = nullptr;
        if (const auto found = rows_.find(contact.id); found != rows_.end()) {
            row = found->second;
            rows_.erase(found);
        } else {
            // The callbacks hold the id and not the contact, whose values may change while the row
            // lives on. The edit callback looks the contact up at the time of the call and does
            // nothing when the id is gone.
            const Uuid id = contact.id;
            row = new CallSheetContactRow(
                [this, id](bool isSelected) {
                    viewModel_.callSheetContacts().setCallSheetContactSelected(id, isSelected);
                },
                [this, id] {
                    const auto& contacts = viewModel_.callSheetContacts().state().callSheetContacts;
                    for (const auto& candidate : contacts) {
                        if (candidate.id == id) {
                            edit(candidate);
                            return;
                        }
                    }
                });
        }
        // Runs for reused rows too, since a contact with the same id may have new values.
        row->setContact(contact);
        kept[contact.id] = row;
    }
    for (auto& [id, row] : rows_) {
        // Deletion waits for the event loop, in case the refresh runs inside one of the row's own
        // callbacks. Hiding takes the row off the screen in the meantime.
        row->deleteLater();
        row->hide();
    }
    rows_ = std::move(kept);
    rowOrder_.clear();
    int index = 0;
    for (const auto& contact : shown) {
        auto* row = rows_.at(contact.id);
        // Takes the row out of its old place before it goes in at the new one; for a new row the
        // removal does nothing. Counting up from 0 keeps the closing stretch behind the rows.
        listLayout_->removeWidget(row);
        listLayout_->insertWidget(index++, row);
        rowOrder_.push_back(contact.id);
    }
}

}  // namespace lumora::ui
