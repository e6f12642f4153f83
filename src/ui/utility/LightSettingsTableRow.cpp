/*
 * Keeps one row of cells in step with the light table behind the view model. Typing goes from a
 * cell's textEdited signal into setLightGroupValue, and the stored text is read back into the cell
 * where it differs. In the other direction, setGroup points the row at a group and refreshes the
 * cells from the same table. The remove control and the cells look up groupID_ at the moment they
 * are used, so setGroup must run before either can address a real group. fields_ and editors_ run
 * parallel, index for index, and the two lookups at the end depend on that.
 */
#include "ui/utility/LightSettingsTableRow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtText.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/KitAccessibility.h"
#include "ui/kit/LineField.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/utility/LightSettingsTableLayout.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

namespace {

// Shared by the remove control and the cells, so that they line up.
constexpr int rowHeight = 27;

// The remove control is a tap target, not a button: it takes no keyboard focus and a tap
// anywhere on its rectangle counts.
class RemoveControl final : public QWidget {
public:
    explicit RemoveControl(std::function<void()> tap, QWidget* parent)
        : QWidget(parent), tap_(std::move(tap)) {
        setObjectName(QStringLiteral("LightSettingsRemoveControl"));
        setToolTip(QStringLiteral("Remove this light group"));
        setFixedSize(30, rowHeight);
    }

    // Sets more than the look: canRemove_ also decides whether a release calls tap_. The widget
    // stays enabled in Qt's sense.
    void setEnabledLook(bool canRemove) {
        if (canRemove_ != canRemove) {
            canRemove_ = canRemove;
            update();
        }
    }
    bool looksEnabled() const { return canRemove_; }

protected:
    // The tap counts on release and only inside the rectangle, so pressing, dragging off and
    // letting go cancels it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            canRemove_) {
            tap_();
        }
    }
    // Accepting the press makes Qt send the matching release here; QWidget's default would ignore
    // it and pass it on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(rect(), 6), white(canRemove_ ? 0.065 : 0.025));
        // Centres the symbol: in the 30 by 27 control its top left lands at (10.5, 9).
        const double size = 9;
        painter.drawPixmap(
            QPointF((width() - size) / 2, (height() - size) / 2),
            symbolPixmap("minus", size, white(canRemove_ ? 0.76 : 0.26), devicePixelRatioF()));
    }

private:
    std::function<void()> tap_;
    bool canRemove_ = true;
};

// A cell's text field sits on a faint rounded rectangle of its own.
class CellEditor final : public LineField {
public:
    CellEditor(const LightSettingsColumn& column, QWidget* parent) : LineField(parent) {
        setObjectName(QStringLiteral("LightSettingsCell"));
        // A reader hears which column a value belongs to; the row is told in the description.
        setAccessibleName(QString::fromUtf8(column.pickerTitle.data(),
                                            static_cast<qsizetype>(column.pickerTitle.size())));
        setFrame(false);
        setFixedSize(static_cast<int>(column.width), rowHeight);
        setFont(systemFont(11, QFont::Medium));
        setTextMargins(6, 0, 6, 0);
        setAlignment(column.alignment == LightSettingsColumnAlignment::centre
                         ? Qt::AlignCenter
                         : Qt::AlignLeft | Qt::AlignVCenter);
        // The background and the Base colour are both see-through, so that the field's own drawing
        // does not cover the rectangle painted beneath it.
        setAttribute(Qt::WA_TranslucentBackground);
        QPalette colours = palette();
        colours.setColor(QPalette::Text, white(0.84));
        colours.setColor(QPalette::Base, Qt::transparent);
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before the base class starts its own, since a
            // widget may have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(roundedShape(rect(), 6), white(0.055));
        }
        LineField::paintEvent(event);
    }
};

}  // namespace

// The columns are fixed for the row's lifetime; another choice of columns needs a new row.
LightSettingsTableRow::LightSettingsTableRow(DockViewModel& viewModel,
                                             std::vector<LightSettingsField> fields,
                                             QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("LightSettingsTableRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The callback reads groupID_ and visibleIndex_ when tapped, not when built, so a row given
    // another group removes the one it shows now.
    removeControl_ = new RemoveControl(
        [this] { viewModel_.lightTable().removeLightGroup(groupID_, visibleIndex_); }, this);
    removeControl_->raise();
    row->addWidget(removeControl_);
    for (const auto field : fields_) {
        auto* editor = new CellEditor(lightSettingsColumn(field), this);
        // textEdited fires for the user's edits but not for setText. Writing the stored text back
        // therefore does not call this handler again, and setGroup does not write to the table.
        connect(editor, &QLineEdit::textEdited, this, [this, editor, field](const QString& text) {
            auto& lightTable = viewModel_.lightTable();
            lightTable.setLightGroupValue(text.toStdString(), groupID_, field);
            // The table may store another text than typed (a blank colour temperature, line
            // breaks at the ends) without announcing a change; the cell shows what it holds.
            const QString stored = qt(lightTable.lightGroupValue(groupID_, field));
            if (stored != text) {
                editor->setText(stored);
            }
        });
        editors_.push_back(editor);
        row->addWidget(editor);
    }
    // Takes up the spare width, so the cells keep to the left.
    row->addStretch(1);
}

// Only the id is taken from `group`; the cell texts are read from the light table by that id.
// Calling this again for the same group is how a row picks up changed values.
void LightSettingsTableRow::setGroup(const OrvoLightGroupSettings& group, int visibleIndex,
                                     bool canRemove) {
    groupID_ = group.id;
    visibleIndex_ = visibleIndex;
    // The cast holds because the constructor stores nothing but a RemoveControl here. The member
    // is a plain QWidget pointer because the class is local to this source file.
    static_cast<RemoveControl*>(removeControl_)->setEnabledLook(canRemove);
    // The index counts from 0 and the spoken name from 1, so index 0 reads "Light group 1".
    const QString rowName = QStringLiteral("Light group %1").arg(visibleIndex + 1);
    for (auto* editor : editors_) {
        updateAccessibleDescription(*editor, rowName);
    }
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const QString value = qt(viewModel_.lightTable().lightGroupValue(group.id, fields_[index]));
        auto* editor = editors_[index];
        // Setting an equal text would still move the caret to the end, so the comparison protects
        // a cell in use.
        if (editor->text() != value) {
            editor->setText(value);
            // A long value not being typed in shows its beginning.
            if (!editor->hasFocus()) {
                editor->setCursorPosition(0);
            }
        }
    }
}

// The position in fields_ is also the position in editors_: a field found second gives
// editors_[1]. A column this row does not show gives null.
QLineEdit* LightSettingsTableRow::cellEditor(LightSettingsField field) const {
    if (auto found = std::find(fields_.begin(), fields_.end(), field); found != fields_.end()) {
        return editors_[static_cast<std::size_t>(found - fields_.begin())];
    }
    return nullptr;
}

// Only addresses are compared and the object is never read, so null or an unrelated object simply
// gives no field.
std::optional<LightSettingsField> LightSettingsTableRow::fieldOf(const QObject* editor) const {
    for (std::size_t index = 0; index < editors_.size(); ++index) {
        if (editors_[index] == editor) {
            return fields_[index];
        }
    }
    return std::nullopt;
}

}  // namespace lumora::ui
