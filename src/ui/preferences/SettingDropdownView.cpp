/*
 * Shows one preferences setting as a clickable row with an inline list of its options. The
 * constructor builds the widgets from a first settingDropdownRow result, then subscribes to the
 * model's changes and calls refresh, which copies later results into those same widgets. A click
 * on the row toggles the list, while picking an option goes through choose to the setters and so
 * to the model. Opening and closing both pass through setShowingPicker, which keeps the picker,
 * chevron, accessibility state and keyboard focus in step.
 */
#include "ui/preferences/SettingDropdownView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QVBoxLayout>

#include "ui/kit/AccessibleStatus.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SettingsPickerOptionRow.h"
#include "ui/preferences/PreferenceRowSurface.h"
#include "ui/preferences/PreferencesText.h"
#include "ui/preferences/SettingsChevron.h"
#include "ui/preferences/SettingsInlinePicker.h"
#include "ui/preferences/SettingsLeadingIcon.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Routes each kind of setting to the part of the model that takes it, so the dropdown table can
// work without knowing DockViewModel. The lambdas hold the model by reference, so it has to
// outlive the view that keeps them.
SettingSetters settingDropdownSetters(DockViewModel& model) {
    return {
        .setSlotLabelStyle = [&model](auto style) { model.preferences().setSlotLabelStyle(style); },
        .setCameraSlotMode =
            [&model](auto mode) { model.cameraAssignments().setCameraSlotMode(mode); },
        .setSessionWorkflowMode =
            [&model](auto mode) { model.sessions().setSessionWorkflowMode(mode); },
        .setFolderRefreshCadence =
            [&model](auto cadence) { model.folders().setFolderRefreshCadence(cadence); },
        .setReferenceFileScope =
            [&model](auto scope) { model.references().setReferenceFileScope(scope); },
        .setWindowStackingMode =
            [&model](auto mode) { model.preferences().setWindowStackingMode(mode); },
        .setDockEdge = [&model](auto edge) { model.preferences().setDockEdge(edge); },
        .setThemeColor = [&model](auto theme) { model.preferences().setThemeColor(theme); },
    };
}

// The closed row: a button drawn as a preference row, its border given by the table.
class SettingDropdownRowButton final : public QAbstractButton {
public:
    explicit SettingDropdownRowButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("SettingDropdownRow"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Tab gives the row the focus but a mouse click does not. setShowingPicker relies on this
        // to tell an opening by keyboard from one by mouse.
        setFocusPolicy(Qt::TabFocus);
    }

    void setBorder(const QColor& border) {
        if (border_ != border) {
            border_ = border;
            update();
        }
    }

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintPreferenceRowSurface(painter, rect(), border_);
    }

private:
    QColor border_ = defaultPreferenceRowBorder();
};

// The theme's leading dot: a 13-point circle in the colour with a soft glow of it, centred in
// an 18-wide frame.
class SettingDropdownThemeDot final : public QWidget {
public:
    explicit SettingDropdownThemeDot(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("SettingDropdownThemeDot"));
        setFixedSize(18, 18);
        // A press on the dot has to reach the row button beneath it, or that spot would not open
        // the list.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setColour(const QColor& colour) {
        if (colour_ != colour) {
            colour_ = colour;
            update();
        }
    }
    const QColor& colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width() / 2.0, height() / 2.0);
        // The gradient is 11.5 in radius, so its full-strength stop at 0.5 lies 5.75 from the
        // centre, hidden under the 6.5 dot drawn last. The glow is painted only out to 9, the edge
        // of the 18-wide widget, where its alpha has fallen from 0.65 to about 0.28.
        QRadialGradient glow(centre, 6.5 + 5);
        glow.setColorAt(0.5, withAlpha(colour_, 0.65));
        glow.setColorAt(1, withAlpha(colour_, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 9, 9);
        painter.setBrush(colour_);
        painter.drawEllipse(centre, 6.5, 6.5);
    }

private:
    QColor colour_;
};

}  // namespace

SettingDropdownView::SettingDropdownView(DockViewModel& viewModel, SettingDropdown dropdown,
                                         QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      dropdown_(dropdown),
      setters_(settingDropdownSetters(viewModel)),
      shown_(settingDropdownRow(dropdown, viewModel.settings().state().orvoSettings)) {
    setObjectName(QStringLiteral("SettingDropdownView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* button = new SettingDropdownRowButton(nullptr);
    row_ = button;
    auto* rowStack = new QVBoxLayout(button);
    rowStack->setContentsMargins(preferenceRowPadding);
    rowStack->setSpacing(5);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(9);
    // Whether the row has an icon or a dot is settled here for the life of the view; refresh
    // updates whichever exists and does not swap them.
    if (shown_.symbol) {
        icon_ = new SettingsLeadingIcon(*shown_.symbol, button);
        titleLine->addWidget(icon_);
    } else {
        dot_ = new SettingDropdownThemeDot(button);
        titleLine->addWidget(dot_);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = preferencesLabel(qtText(shown_.title), 11.5, QFont::DemiBold, white(0.88), button);
    value_ = preferencesLabel({}, 10, QFont::Medium, white(0.54), button);
    texts->addWidget(title_);
    texts->addWidget(value_);
    titleLine->addLayout(texts);
    titleLine->addStretch(1);
    chevron_ = new SettingsChevron(button);
    titleLine->addWidget(chevron_);
    rowStack->addLayout(titleLine);
    if (shown_.description) {
        description_ = preferencesWrappedLabel({}, 9.5, QFont::Medium, white(0.38),
                                               shown_.descriptionLines, button);
        description_->setContentsMargins(27, 0, 0, 0);
        if (shown_.descriptionHeight) {
            description_->setFixedHeight(static_cast<int>(*shown_.descriptionHeight));
        }
        rowStack->addWidget(description_);
    }
    for (auto* label : {title_, value_, description_}) {
        if (label) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    connect(button, &QAbstractButton::clicked, this,
            [this] { setShowingPicker(!isShowingPicker()); });

    picker_ = new SettingsInlinePicker(button, this);
    // The index captured here is the option's position in the dropdown's spec, which
    // chooseSettingOption uses to find the value. Title and swatch are set once, here; refresh
    // updates selection, enabling, opacity and tooltip.
    for (std::size_t index = 0; index < shown_.options.size(); ++index) {
        const auto& option = shown_.options[index];
        auto* optionRow = new SettingsPickerOptionRow(
            qtText(option.title), option.isSelected,
            option.swatch ? std::optional<QColor>(toQColor(*option.swatch)) : std::nullopt,
            [this, index] { choose(index); }, picker_->list());
        markAsListItem(*optionRow);
        optionRows_.push_back(optionRow);
        picker_->listLayout().addWidget(optionRow);
    }
    markAsList(*picker_->list(), qtText(shown_.title));
    // Read as a combo box: its value is the choice it shows, and it says whether its options
    // are open.
    markAsPicker(*row_);
    setAccessibleExpanded(*row_, false);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(picker_);

    // Everything that follows the settings is set here, from the first row on.
    shown_ = {};
    subscription_ = viewModel_.changes().subscribe([this] { refresh(); });
    // The value and description labels were created empty, so they get their first text from this
    // call. It takes effect because shown_ was just cleared: against the row read at the start,
    // refresh would find nothing changed and return early.
    refresh();
}

bool SettingDropdownView::isShowingPicker() const {
    return picker_->isPresented();
}

bool SettingDropdownView::event(QEvent* event) {
    // Escape in an open list closes the list, back on its row; the window's own Escape, which
    // closes the whole window, waits for the next one.
    const bool isEscape =
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
    if (isEscape && isShowingPicker()) {
        // Accepting the ShortcutOverride makes Qt deliver Escape as an ordinary key press instead
        // of running a shortcut. The list therefore closes on the KeyPress that follows, not on
        // the override itself.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            setShowingPicker(false);
            row_->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return QWidget::event(event);
}

void SettingDropdownView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The list closes with the window: opened again, the window shows its rows closed, and
    // the keyboard is not left in a list that no longer shows.
    setShowingPicker(false);
}

void SettingDropdownView::setShowingPicker(bool showing) {
    if (!showing) {
        // The window's own focus widget is asked for, since it is still known when the window is
        // inactive. The focus moves to the row before the list is hidden; afterwards Qt would
        // already have passed it on to some other widget.
        const QWidget* focused = window()->focusWidget();
        if (focused != nullptr && picker_->list()->isAncestorOf(focused)) {
            row_->setFocus(Qt::OtherFocusReason);
        }
    }
    // Read before setPresented changes the answer. A call that finds the list already open then
    // makes no second announcement.
    const bool opens = showing && !picker_->isPresented();
    picker_->setPresented(showing);
    chevron_->setExpanded(showing);
    setAccessibleExpanded(*row_, showing);
    // Qt's bridge does not tell a reader that the row expanded: opened from the keyboard, the
    // list says what it holds the choice of and the current choice.
    if (opens && row_->hasFocus()) {
        announceToReader(
            *row_, qtText(shown_.title) + QStringLiteral(" list, ") + qtText(shown_.valueText));
    }
}

void SettingDropdownView::choose(std::size_t index) {
    // The setter may close this window's strip, and with it this view.
    QPointer<SettingDropdownView> alive(this);
    chooseSettingOption(dropdown_, index, setters_);
    // The list closes even when the current option is picked again and the settings stay as they
    // were.
    if (alive) {
        setShowingPicker(false);
    }
}

// Recomputes the row from the current settings and writes it into the existing widgets, so an open
// list and the keyboard focus survive a change. Model changes that leave this row equal to shown_
// stop at the comparison and touch no widget.
void SettingDropdownView::refresh() {
    auto next = settingDropdownRow(dropdown_, viewModel_.settings().state().orvoSettings);
    if (next == shown_) {
        return;
    }
    shown_ = std::move(next);
    if (icon_ && shown_.symbol) {
        icon_->setSystemName(*shown_.symbol);
    }
    // dot_ is kept as a plain QWidget because its class is local to this source file, hence the
    // cast back.
    if (dot_ && shown_.dotColour) {
        static_cast<SettingDropdownThemeDot*>(dot_)->setColour(toQColor(*shown_.dotColour));
    }
    value_->setText(qtText(shown_.valueText));
    if (description_) {
        description_->setText(qtText(shown_.description.value_or("")));
    }
    static_cast<SettingDropdownRowButton*>(row_)->setBorder(toQColor(shown_.border));
    updateAccessibleName(*row_, qtText(shown_.title));
    setAccessibleValue(*row_, qtText(shown_.valueText));
    updateAccessibleDescription(*row_, qtText(shown_.description.value_or("")));
    for (std::size_t index = 0; index < optionRows_.size(); ++index) {
        // Safe to index only while the new row has at least as many options as were built. That
        // holds because options come from a fixed spec per dropdown, and settings alter their
        // state but not their number or order.
        const auto& option = shown_.options[index];
        auto* optionRow = optionRows_[index];
        optionRow->setSelected(option.isSelected);
        optionRow->setEnabled(option.isEnabled);
        optionRow->setOpacity(option.opacity);
        optionRow->setToolTip(option.helpText ? qtText(*option.helpText) : QString());
        setAccessibleCurrentItem(*optionRow, option.isSelected);
    }
}

}  // namespace lumora::ui
