/*
 * Shows a popover in which scope, match mode, star ratings and colour tags are chosen before any
 * of it takes effect. Each click changes the draft and then calls edited(), which brings the Apply
 * button, the accessible states and the painted look in line with it. The paint functions read the
 * draft and the counts as they run and keep no state of their own. The draft leaves the popover
 * only through apply_, called from applyDraft(), and each showing starts again from the stored
 * filter.
 */
#include "ui/folders/SelectFilterPopover.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/ColorTagOptions.h"
#include "ui/folders/CompareMetadata.h"
#include "ui/folders/FolderTileLayout.h"
#include "ui/folders/FolderViewText.h"
#include "ui/folders/PaintedButton.h"
#include "ui/folders/TitledRowsSection.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/OnScreenRefresh.h"
#include "ui/kit/PopoverHeader.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/ReadingOrder.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

const SrgbColor selectFilterStarColour = makeSRGBColor(0.95, 0.78, 0.24);
// The buttons are stored in this order, while comparisonButton() turns a comparison into an index
// by casting it. The order therefore has to match the numeric values of the enum.
constexpr std::array<RatingFilterComparison, 3> selectFilterComparisons = {
    RatingFilterComparison::atMost, RatingFilterComparison::equal, RatingFilterComparison::atLeast};

void selectFilterRoundedFill(QPainter& painter, const QRectF& rect, double radius,
                             const QColor& fill, const QColor& outline) {
    // A pen one unit wide is centred on its path, so the shape is drawn in by half a unit: in a
    // rectangle 30 high it runs from 0.5 to 29.5 and the outline covers 0 to 30 without being cut
    // off at the edge.
    const auto shape = roundedShape(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius);
    painter.fillPath(shape, fill);
    // Callers pass a transparent colour to get a fill without an outline.
    if (outline.alphaF() > 0) {
        painter.setPen(QPen(outline, 1));
        painter.drawPath(shape);
    }
}

}  // namespace

// Makes all the controls once; later changes only alter their state and look. edited() goes
// through the Apply, scope, mode and rating buttons without testing them for null, so it may first
// be called when they have all been made, at the very end.
SelectFilterPopover::SelectFilterPopover(DockViewModel& viewModel, QColor accent,
                                         std::function<void(SelectFilter)> apply,
                                         std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      accent_(accent),
      apply_(std::move(apply)),
      dismiss_(std::move(dismiss)),
      draft_(viewModel.folders().state().folderConfig.selectFilter) {
    setObjectName(QStringLiteral("SelectFilterPopover"));
    fillWithPopoverBackground(*this);
    setFixedWidth(548);
    // It takes Return while nothing in it has the focus, but it is no stop of Tab's: a reader
    // would meet an unnamed area there.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(QStringLiteral("Filters"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(10);

    const auto headerButton = [this](const QString& title) {
        // The title is captured by value, because the paint function is called long after this
        // helper has returned.
        auto* button = new PaintedButton(
            [this, title](QPainter& painter, const QRectF& rect, const PaintedButton&) {
                drawLine(painter, rect, title, systemFont(11, QFont::DemiBold), accent_,
                         Qt::AlignHCenter);
            },
            QSize(44, 22), this);
        // The title on screen is only painted, so the button's text is set as well to give
        // assistive technology a name to read.
        button->setText(title);
        // These numbers stand for whatever can change the button's look, and refreshLook() goes by
        // them. A value that the paint function reads but that is left out here would not cause a
        // redraw when it changes.
        button->setLookInputs([this] { return std::vector<double>{accentInput()}; });
        return button;
    };
    auto* header = new QHBoxLayout;
    header->addWidget(new PopoverHeader(QStringLiteral("Filters"), this));
    header->addStretch(1);
    applyButton_ = headerButton(QStringLiteral("Apply"));
    applyButton_->setToolTip(QStringLiteral("Apply the selected filters and close this popover."));
    clearButton_ = headerButton(QStringLiteral("Clear"));
    header->addWidget(applyButton_);
    header->addWidget(clearButton_);
    // Both act at once (the filter applied and the popover closed, the draft emptied): the
    // focus starts on the first choice, where a stray Return or Space changes nothing stored.
    keepFromFirstFocus(*applyButton_);
    keepFromFirstFocus(*clearButton_);
    layout->addLayout(header);
    connect(applyButton_, &QAbstractButton::clicked, this, [this] { applyDraft(); });
    connect(clearButton_, &QAbstractButton::clicked, this, [this] {
        // Only the draft is emptied, and it keeps its scope; the stored filter stays as it is
        // until Apply.
        draft_.clear();
        edited();
    });

    auto* scopes = new QHBoxLayout;
    scopes->setSpacing(7);
    // The order is relied on elsewhere: scopeButton() and edited() take index 0 for the capture
    // folder and 1 for the session.
    const std::array<std::pair<SelectFilterScope, QString>, 2> scopeTitles = {
        {{SelectFilterScope::captureFolder, QStringLiteral("Capture Folder")},
         {SelectFilterScope::session, QStringLiteral("Session")}}};
    for (std::size_t index = 0; index < scopeTitles.size(); ++index) {
        // Copied out of the array, and captured by value below, since the array ends with the
        // constructor.
        const auto [scope, title] = scopeTitles[index];
        auto* button = new PaintedButton(
            [this, scope, title](QPainter& painter, const QRectF& rect, const PaintedButton&) {
                const bool selected = draft_.filter().scope == scope;
                selectFilterRoundedFill(painter, rect, 7,
                                        selected ? withAlpha(accent_, 0.38) : white(0.055),
                                        Qt::transparent);
                drawLine(painter, rect, title, systemFont(11, QFont::Bold), Qt::white,
                         Qt::AlignHCenter);
            },
            QSize(200, 30), this);
        button->setText(title);
        // The selected state is passed as 1 or 0. Switching from Session to Capture Folder changes
        // this number for both buttons, so both are drawn again.
        button->setLookInputs([this, scope] {
            return std::vector<double>{draft_.filter().scope == scope ? 1.0 : 0.0, accentInput()};
        });
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, scope] {
            draft_.setScope(scope);
            edited();
        });
        scopeButtons_[index] = button;
        // Equal stretch shares out the width: 548 less margins of 7 on each side and a gap of 7
        // leaves 527, so about 263 for each of the two buttons.
        scopes->addWidget(button, 1);
    }
    layout->addLayout(scopes);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(7);
    // As with the scopes, modeButton() and edited() depend on this order: index 0 is any, 1 is
    // all.
    const std::array<std::pair<SelectFilterMode, QString>, 2> modeTitles = {
        {{SelectFilterMode::any, QStringLiteral("Match Any")},
         {SelectFilterMode::all, QStringLiteral("Match All")}}};
    for (std::size_t index = 0; index < modeTitles.size(); ++index) {
        const auto [mode, title] = modeTitles[index];
        auto* button = new PaintedButton(
            [this, mode, title](QPainter& painter, const QRectF& rect, const PaintedButton&) {
                const bool selected = draft_.filter().mode == mode;
                selectFilterRoundedFill(painter, rect, 7,
                                        selected ? withAlpha(accent_, 0.3) : white(0.055),
                                        selected ? withAlpha(accent_, 0.7) : white(0.08));
                drawLine(painter, rect, title, systemFont(11, QFont::Bold), Qt::white,
                         Qt::AlignHCenter);
            },
            QSize(200, 28), this);
        button->setText(title);
        button->setLookInputs([this, mode] {
            return std::vector<double>{draft_.filter().mode == mode ? 1.0 : 0.0, accentInput()};
        });
        button->setToolTip(qt(selectFilterModeExplanation(mode)));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, mode] {
            draft_.setMode(mode);
            edited();
        });
        modeButtons_[index] = button;
        modes->addWidget(button, 1);
    }
    layout->addLayout(modes);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    const TitledRowsSection::Look columnLook{.captionSize = 8.5,
                                             .captionWeight = QFont::Bold,
                                             .captionTracking = 0.8,
                                             .captionOpacity = 0.34,
                                             .captionInset = 8,
                                             .padding = 7,
                                             .spacing = 5,
                                             .rowSpacing = 4,
                                             .cornerRadius = 10};
    auto* ratingColumn = new TitledRowsSection(QStringLiteral("Star Ratings"), columnLook, this);
    auto* tagColumn = new TitledRowsSection(QStringLiteral("Color Tags"), columnLook, this);
    // Both helpers are copied into the paint functions of the rows, which outlive these local
    // variables.
    const auto rowLook = [this](QPainter& painter, const QRectF& rect, bool selected) {
        selectFilterRoundedFill(painter, rect, 8, selected ? withAlpha(accent_, 0.2) : white(0.035),
                                selected ? withAlpha(accent_, 0.58) : white(0.055));
    };
    const auto countText = [](QPainter& painter, const QRectF& rect, int count) {
        QFont font = systemFont(11, QFont::DemiBold);
        font.setStyleHint(QFont::Monospace);
        // A count of zero is drawn fainter, so that choices with nothing behind them stand back.
        drawLine(painter, rect, groupedText(count), font, white(count > 0 ? 0.76 : 0.3),
                 Qt::AlignRight);
    };
    // Rating 0 stands for items without a rating. The rating is also the index into ratingToggles_
    // and comparisonButtons_, so the rows have to start at 0 without gaps.
    for (int rating = 0; rating <= 5; ++rating) {
        auto* row = new QWidget(ratingColumn);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(5);
        // Three buttons of 20 and two gaps of 2 take 64 of the 68. The holder is added for rating
        // 0 as well, where it stays empty, so that all the toggles start at the same left edge.
        auto* comparisons = new QWidget(row);
        comparisons->setFixedWidth(68);
        auto* comparisonLayout = new QHBoxLayout(comparisons);
        comparisonLayout->setContentsMargins(0, 0, 0, 0);
        comparisonLayout->setSpacing(2);
        // "No rating" has nothing to compare with, so its places in comparisonButtons_ stay
        // without a button and edited() tests for that.
        if (rating >= 1) {
            for (std::size_t index = 0; index < selectFilterComparisons.size(); ++index) {
                const auto comparison = selectFilterComparisons[index];
                const QString sign = qt(ratingComparisonSign(comparison));
                auto* button = new PaintedButton(
                    [this, rating, comparison, sign](QPainter& painter, const QRectF& rect,
                                                     const PaintedButton&) {
                        // The draft answers equal for a rating with no stored comparison, so that
                        // button is lit until another is chosen.
                        const bool current = draft_.comparison(rating) == comparison;
                        if (current) {
                            painter.fillPath(roundedShape(rect, 5), withAlpha(accent_, 0.34));
                        }
                        drawLine(painter, rect, sign, systemFont(10, QFont::Bold),
                                 white(current ? 0.94 : 0.35), Qt::AlignHCenter);
                    },
                    QSize(20, 22), comparisons);
                // The comparison is read from the draft, so choosing one button changes the
                // numbers of two: the one that lights up and the one that goes dark.
                button->setLookInputs([this, rating, comparison] {
                    return std::vector<double>{draft_.comparison(rating) == comparison ? 1.0 : 0.0,
                                               accentInput()};
                });
                button->setAccessibleName(
                    QStringLiteral("Filter %1 %2 stars").arg(sign).arg(rating));
                button->setToolTip(
                    QStringLiteral("Enable the %1 %2-star filter").arg(sign).arg(rating));
                connect(button, &QAbstractButton::clicked, this, [this, comparison, rating] {
                    draft_.setRatingComparison(comparison, rating);
                    edited();
                });
                comparisonButtons_[rating][index] = button;
                comparisonLayout->addWidget(button);
            }
        }
        rowLayout->addWidget(comparisons);
        auto* toggle = new PaintedButton(
            [this, rating, rowLook, countText](QPainter& painter, const QRectF& rect,
                                               const PaintedButton&) {
                rowLook(painter, rect, draft_.filter().ratings.contains(rating));
                const QRectF inner = rect.adjusted(8, 0, -8, 0);
                const QFont font = systemFont(11, QFont::DemiBold);
                if (rating > 0) {
                    drawLine(painter, inner, qt(starText(rating)), font,
                             toQColor(selectFilterStarColour), Qt::AlignLeft);
                } else {
                    painter.setPen(QPen(white(0.4), 1.5));
                    painter.setBrush(Qt::NoBrush);
                    // The circle stands in for the stars and is centred on the row: in a row 30
                    // high it runs from 10 to 20. The label starts 16 in, which leaves a gap of 6
                    // after it.
                    painter.drawEllipse(QRectF(inner.left(), inner.center().y() - 5, 10, 10));
                    drawLine(painter, inner.adjusted(16, 0, 0, 0), QStringLiteral("No rating"),
                             font, white(0.72), Qt::AlignLeft);
                }
                // Drawn in the same rectangle as the label but aligned to the right, so the
                // numbers of all rows end at one edge.
                countText(painter, inner, ratingCount(rating));
            },
            QSize(160, 30), row);
        toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        toggle->setText(rating > 0 ? qt(starText(rating)) : QStringLiteral("No rating"));
        // Read as words: a screen reader names a row of star signs by the sign alone.
        if (rating > 0) {
            toggle->setAccessibleName(rating == 1 ? QStringLiteral("1 star")
                                                  : QStringLiteral("%1 stars").arg(rating));
        }
        // The count is among the inputs because it can change while the selection does not, for
        // example after a change of scope, a new comparison or fresh data.
        toggle->setLookInputs([this, rating] {
            return std::vector<double>{draft_.filter().ratings.contains(rating) ? 1.0 : 0.0,
                                       static_cast<double>(ratingCount(rating)), accentInput()};
        });
        connect(toggle, &QAbstractButton::clicked, this, [this, rating] {
            draft_.toggleRating(rating);
            edited();
        });
        ratingToggles_[rating] = toggle;
        rowLayout->addWidget(toggle, 1);
        ratingColumn->rows().addWidget(row);
    }
    for (const auto& option : colorTagOptions()) {
        const int value = option.value;
        // Value 0 is the choice of items without a colour tag, and gets its own wording in place
        // of the option's name.
        const QString name = value == 0 ? QStringLiteral("No tag") : qt(option.name);
        const QColor swatch = toQColor(option.swatch);
        auto* row = new PaintedButton(
            [this, value, name, swatch, rowLook, countText](QPainter& painter, const QRectF& rect,
                                                            const PaintedButton&) {
                rowLook(painter, rect, draft_.filter().colorTags.contains(value));
                const QRectF inner = rect.adjusted(9, 0, -9, 0);
                painter.setPen(Qt::NoPen);
                painter.setBrush(swatch);
                // The same 10 by 10 circle as for "No rating", here filled with the tag's colour;
                // the label starts 17 in, 7 after it.
                painter.drawEllipse(QRectF(inner.left(), inner.center().y() - 5, 10, 10));
                drawLine(painter, inner.adjusted(17, 0, 0, 0), name,
                         systemFont(11, QFont::DemiBold), white(0.72), Qt::AlignLeft);
                countText(painter, inner, colorTagCount(value));
            },
            QSize(220, 30), tagColumn);
        row->setText(name);
        row->setLookInputs([this, value] {
            return std::vector<double>{draft_.filter().colorTags.contains(value) ? 1.0 : 0.0,
                                       static_cast<double>(colorTagCount(value)), accentInput()};
        });
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(row, &QAbstractButton::clicked, this, [this, value] {
            draft_.toggleColorTag(value);
            edited();
        });
        // Rows are kept in the order of colorTagOptions(), and edited() pairs them with the
        // options again by index.
        colorTagRows_.push_back(row);
        tagColumn->rows().addWidget(row);
    }
    // Aligned to the top, so that a column with fewer rows keeps its own height and is not
    // stretched to match the other.
    columns->addWidget(ratingColumn, 1, Qt::AlignTop);
    columns->addWidget(tagColumn, 1, Qt::AlignTop);
    layout->addLayout(columns);

    // The stored filter and the counts live in the view model and can change while the popover is
    // open. Only the controls are brought up to date then: the draft keeps its edits, and Apply
    // goes off if the stored filter has come to equal it.
    onScreenRefresh_ = OnScreenRefresh::observe(*this, viewModel_.changes(), [this] { edited(); });
    edited();
}

SelectFilterPopover::~SelectFilterPopover() = default;

void SelectFilterPopover::setAccent(QColor accent) {
    // The accent is one of the look inputs, so a new one reaches the buttons through edited(); the
    // same one again costs nothing.
    if (accent != accent_) {
        accent_ = accent;
        edited();
    }
}

double SelectFilterPopover::accentInput() const {
    // Look inputs are doubles, and a double holds any 32-bit value exactly, so two accents with
    // different rgba values never give the same number.
    return static_cast<double>(accent_.rgba());
}

// Drops whatever was edited and starts from the filter now stored. The controls are set at once
// from the counts at hand; what the refresh then changes in the view model comes in through the
// observer made in the constructor.
void SelectFilterPopover::startEditing() {
    draft_ = SelectFilterDraft(viewModel_.folders().state().folderConfig.selectFilter);
    edited();
    viewModel_.folders().refreshSessionFolders(true);
}

PaintedButton& SelectFilterPopover::scopeButton(SelectFilterScope scope) const {
    // The index follows the order in which the constructor made the scope buttons.
    return *scopeButtons_[scope == SelectFilterScope::captureFolder ? 0 : 1];
}

PaintedButton& SelectFilterPopover::modeButton(SelectFilterMode mode) const {
    return *modeButtons_[mode == SelectFilterMode::any ? 0 : 1];
}

PaintedButton& SelectFilterPopover::comparisonButton(int rating,
                                                     RatingFilterComparison comparison) const {
    // The rating has to be from 1 to 5: rating 0 has no comparison buttons, and at() throws for a
    // rating beyond the rows.
    return *comparisonButtons_.at(rating).at(static_cast<std::size_t>(comparison));
}

const FolderCount& SelectFilterPopover::metadataCount() const {
    // The scope comes from the draft, not from the stored filter, so switching it shows the other
    // counts before anything is applied.
    return selectFilterDraftMetadataCount(
        viewModel_.folders().state().sessionSummary.selectInventory, draft_.filter().scope);
}

int SelectFilterPopover::ratingCount(int rating) const {
    // The draft's comparisons go into the count, so a rating's number can change as soon as one of
    // its comparison buttons is pressed.
    return selectFilterRatingRowCount(metadataCount(), draft_.filter(), rating);
}

int SelectFilterPopover::colorTagCount(int value) const {
    return selectFilterColorTagRowCount(metadataCount(), value);
}

bool SelectFilterPopover::isApplyEnabled() const {
    return draft_.isApplyEnabled(viewModel_.folders().state().folderConfig.selectFilter);
}

// Brings all the controls in line with the draft, the accent and the counts, and has to follow
// every change to one of them. It leaves the draft itself alone, so running it more often than
// needed does no harm.
void SelectFilterPopover::edited() {
    applyButton_->setEnabled(isApplyEnabled());
    const SelectFilter& filter = draft_.filter();
    setAccessibleSelected(*scopeButtons_[0], filter.scope == SelectFilterScope::captureFolder);
    setAccessibleSelected(*scopeButtons_[1], filter.scope == SelectFilterScope::session);
    setAccessibleSelected(*modeButtons_[0], filter.mode == SelectFilterMode::any);
    setAccessibleSelected(*modeButtons_[1], filter.mode == SelectFilterMode::all);
    const QLocale locale;
    for (int rating = 0; rating < static_cast<int>(ratingToggles_.size()); ++rating) {
        auto& toggle = *ratingToggles_[static_cast<std::size_t>(rating)];
        setAccessibleSelected(toggle, filter.ratings.contains(rating));
        // The count is only painted on the button, so it is given as the accessible value too,
        // written in the user's locale.
        setAccessibleValue(toggle, locale.toString(ratingCount(rating)));
        for (std::size_t index = 0; index < selectFilterComparisons.size(); ++index) {
            // Null for rating 0, which has no comparison buttons.
            if (auto* comparison = comparisonButtons_[static_cast<std::size_t>(rating)][index]) {
                setAccessibleSelected(*comparison,
                                      draft_.comparison(rating) == selectFilterComparisons[index]);
            }
        }
    }
    const auto options = colorTagOptions();
    // The options are fetched anew here, so the loop stops at the shorter of the two lists.
    for (std::size_t index = 0; index < colorTagRows_.size() && index < options.size(); ++index) {
        setAccessibleSelected(*colorTagRows_[index],
                              filter.colorTags.contains(options[index].value));
        setAccessibleValue(*colorTagRows_[index],
                           locale.toString(colorTagCount(options[index].value)));
    }
    // Only the buttons whose look changed are drawn again.
    for (auto* child : findChildren<PaintedButton*>()) {
        child->refreshLook();
    }
}

void SelectFilterPopover::applyDraft() {
    // Return reaches this without going through the Apply button, so being disabled does not stop
    // it; the test has to be made here too.
    if (!isApplyEnabled()) {
        return;
    }
    if (apply_) {
        // The filter is handed over before the popover is dismissed, so the draft is still there
        // to be read. Each callback is tested first because calling an empty std::function throws.
        apply_(draft_.filter());
    }
    if (dismiss_) {
        // Comes last, and nothing of the popover is used after it.
        dismiss_();
    }
}

void SelectFilterPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every show event starts a new draft, so choices left without Apply are not there the next
    // time.
    startEditing();
}

void SelectFilterPopover::keyPressEvent(QKeyEvent* event) {
    // Qt tells the main Return key from Enter on the keypad, and both apply. The event is not
    // passed on even when there is nothing to apply, so the key does not reach the parent widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        applyDraft();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lumora::ui
