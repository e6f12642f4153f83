/*
 * Lays out a preset menu with its caption beside Save and Delete buttons, and reports choices
 * through the given actions. The header does not track the selection itself: picking an entry only
 * calls an action, and the shown title, the entries and Delete's state change when the owner calls
 * setState. The title is shown as passed and is not looked up among the presets, so the owner must
 * keep the two consistent.
 */
#include "ui/capture/ModePresetHeader.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/kit/ButtonAction.h"
#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/ModeCaptionStyle.h"
#include "ui/kit/PopoverStyle.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

namespace {

// A plain button on a rounded fill (none when clear) with its own text colour.
class ModePresetHeaderButton final : public QAbstractButton {
public:
    // The fill is fixed for the button's life, while the text colour can change later. Save keeps
    // the default colour; Delete gets its own from setState.
    ModePresetHeaderButton(const QString& text, const QColor& fill, QWidget* parent)
        : QAbstractButton(parent), fill_(fill) {
        setText(text);
        setFont(systemFont(11, QFont::Bold));
        setFocusPolicy(Qt::TabFocus);
    }
    void setTextColour(const QColor& colour) {
        colour_ = colour;
        update();
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 16, 26}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Skips the fill for a clear colour, which leaves just the text, as for Delete.
        if (fill_.alpha() > 0) {
            painter.fillPath(roundedShape(QRectF(rect()), 7), fill_);
        }
        painter.setPen(colour_);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor fill_;
    QColor colour_ = white(0.72);
};

// The preset menu's white label.
class ModePresetMenuButton final : public QAbstractButton {
public:
    // Paints only the white shape. The title and chevron are child widgets in a layout set on the
    // button, which also gives it its preferred width.
    explicit ModePresetMenuButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedShape(QRectF(rect()), 8), Qt::white);
    }
};

}  // namespace

ModePresetHeader::ModePresetHeader(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("ModePresetHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* caption = new QLabel(QStringLiteral("Preset"), this);
    caption->setObjectName(QStringLiteral("ModePresetCaption"));
    modeCaptionStyle(*caption);
    column->addWidget(caption);
    menuButton_ = new ModePresetMenuButton(this);
    menuButton_->setObjectName(QStringLiteral("ModePresetMenuButton"));
    auto* label = new QHBoxLayout(menuButton_);
    label->setContentsMargins(10, 0, 10, 0);
    label->setSpacing(6);
    title_ = new FittedLabel(menuButton_);
    title_->setObjectName(QStringLiteral("ModePresetTitle"));
    // Lets presses on the title reach the button beneath; the chevron needs the same.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    title_->setFont(systemFont(12, QFont::DemiBold));
    title_->setColour(QColor::fromRgbF(0, 0, 0, 0.88f));
    title_->setMinimumScale(0.8);
    label->addWidget(title_, 1);
    auto* chevron = new QLabel(menuButton_);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    chevron->setPixmap(
        symbolPixmap("chevron.down", 8, QColor::fromRgbF(0, 0, 0, 0.88f), devicePixelRatioF()));
    label->addWidget(chevron);
    menu_ = new QMenu(menuButton_);
    menu_->setObjectName(QStringLiteral("ModePresetMenu"));
    // Opens the menu with its top left corner at the button's bottom left. popup() returns at
    // once, and the choice arrives later through the entry's triggered signal.
    connect(menuButton_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height()))); });
    column->addWidget(menuButton_);
    row->addLayout(column);
    row->addStretch(1);

    save_ = new ModePresetHeaderButton(QStringLiteral("Save"), white(0.08), this);
    save_->setObjectName(QStringLiteral("ModePresetSave"));
    runOnClick(*save_, actions_.save);
    // Bottom alignment sets Save and Delete level with the menu button rather than with the
    // caption above it.
    row->addWidget(save_, 0, Qt::AlignBottom);
    delete_ = new ModePresetHeaderButton(QStringLiteral("Delete"), Qt::transparent, this);
    delete_->setObjectName(QStringLiteral("ModePresetDelete"));
    runOnClick(*delete_, actions_.remove);
    row->addWidget(delete_, 0, Qt::AlignBottom);
    // Fills the menu with "None" straight away, so it is usable before the owner's first setState.
    setState("None", {}, false);
}

void ModePresetHeader::setState(const std::string& selectedTitle, const Presets& presets,
                                bool canDelete) {
    title_->setText(qt(selectedTitle));
    // The menu is rebuilt only when its entries change.
    if (!hasMenu_ || presets != shownPresets_) {
        hasMenu_ = true;
        shownPresets_ = presets;
        // Deletes the old entries, which the menu owns, and their connections go with them.
        menu_->clear();
        connect(menu_->addAction(QStringLiteral("None")), &QAction::triggered, this, [this] {
            if (actions_.selectCustom) {
                actions_.selectCustom();
            }
        });
        for (const auto& [id, name] : presets) {
            auto* entry = menu_->addAction(qt(name));
            // The id travels with the entry because the name is only display text: two presets of
            // the same name still select different ids.
            entry->setData(qt(id));
            // The id is copied into the handler, since presets belongs to the caller and may be
            // gone by the time the entry is picked.
            connect(entry, &QAction::triggered, this, [this, id = id] {
                if (actions_.selectPreset) {
                    actions_.selectPreset(id);
                }
            });
        }
    }
    delete_->setEnabled(canDelete);
    // The button paints its text in this colour whether enabled or not, so disabling it would not
    // show without the lower alpha.
    static_cast<ModePresetHeaderButton*>(delete_)->setTextColour(
        QColor::fromRgbF(0.94f, 0.32f, 0.30f, canDelete ? 0.92f : 0.4f));
}

}  // namespace lumora::ui
