/*
 * Builds one approved device's card from its model and paints the rounded ground behind it. The
 * constructor does nearly all the work: it lays out two lines of widgets and connects each control
 * to one callback of the actions. Clicks only report the device and what was asked for; no code
 * here changes the model or a widget afterwards, so a new state needs a new card. The callbacks
 * and the device's data are copied into the connections, so the actions passed in need not outlive
 * the constructor.
 */
#include "ui/preferences/HelperDeviceCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/DockBorders.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/preferences/HelperDeviceAccessPicker.h"
#include "ui/preferences/PreferencesText.h"

namespace lumora::ui {

namespace {

// The platform's bordered button, tinted with the accent.
QString helperDeviceCardBorderedButtonStyle(const QColor& accent) {
    // HexRgb writes the accent as "#rrggbb", so its opacity is dropped and the text is drawn
    // solid. The backgrounds' last numbers are alpha out of 255: 26 is about 10 % white at rest
    // and 46 about 18 % while pressed.
    return QStringLiteral(
               "QPushButton { color: %1; background: rgba(255,255,255,26); border: none;"
               " border-radius: 5px; padding: 2px 8px; }"
               " QPushButton:pressed { background: rgba(255,255,255,46); }")
        .arg(accent.name(QColor::HexRgb));
}

}  // namespace

// The parameter is moved from in the initializer list, so the body must read model_ and not
// `model`.
HelperDeviceCard::HelperDeviceCard(HelperDeviceCardModel model, const QColor& accent,
                                   const HelperDeviceCardActions& actions, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("HelperDeviceCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const auto& device = model_.device;
    // Names and platforms are whatever the phone sent: shown as the Mac shows them elsewhere,
    // on one line.
    const QString name = qtText(helperDeviceShownName(device.deviceName));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(7, 4, 7, 4);
    stack->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    platformIcon_ = new QLabel(this);
    platformIcon_->setObjectName(QStringLiteral("HelperDevicePlatformIcon"));
    platformIcon_->setFixedWidth(18);
    platformIcon_->setAlignment(Qt::AlignCenter);
    platformIcon_->setPixmap(
        symbolPixmap(model_.platformSymbol, 13, toQColor(model_.iconColour), devicePixelRatioF()));
    top->addWidget(platformIcon_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    name_ = new FittedLabel(this);
    name_->setText(name);
    name_->setFont(systemFont(10.5, QFont::DemiBold));
    name_->setColour(white(0.84));
    texts->addWidget(name_);
    // For a device that may not control, the line ends in " · View Only"; the access text is the
    // level in force now, which can differ from what the picker shows.
    status_ = preferencesLabel(qtText(helperDeviceShownName(device.platform)) +
                                   QStringLiteral(" \u00B7 ") + qtText(model_.accessText),
                               8.8, QFont::Medium, white(0.38), this);
    texts->addWidget(status_);
    // The stretch gives the text column the spare width, which keeps the icon buttons at the right
    // edge.
    top->addLayout(texts, 1);
    top->addSpacing(4);
    // Without a grant no button is made and the member keeps its null from the header, so callers
    // of removeFolderAccessButton() must check for null.
    if (model_.hasFolderAccess) {
        removeFolderAccess_ = new IconButton(
            {.symbol = "folder.badge.minus", .symbolSize = 13, .colour = accent, .frame = {20, 20}},
            this);
        removeFolderAccess_->setObjectName(QStringLiteral("RemoveFolderAccessButton"));
        removeFolderAccess_->setToolTip(QStringLiteral(
            "Remove this device's file and folder access. It will need approval again."));
        removeFolderAccess_->setAccessibleName(
            QStringLiteral("Remove file and folder access for ") + name);
        // The device ID is copied rather than read from the card at click time. The test is needed
        // because calling an empty std::function throws; an action left unset makes the button do
        // nothing.
        connect(removeFolderAccess_, &QAbstractButton::clicked, this,
                [remove = actions.removeFolderAccess, id = device.deviceID] {
                    if (remove) {
                        remove(id);
                    }
                });
        top->addWidget(removeFolderAccess_);
    }
    // Made for every device, unlike the folder button, and in muted white instead of the accent.
    forget_ = new IconButton(
        {.symbol = "trash", .symbolSize = 11, .colour = white(0.38), .frame = {20, 20}}, this);
    forget_->setObjectName(QStringLiteral("ForgetDeviceButton"));
    forget_->setToolTip(QStringLiteral("Forget this device. It will need approval again."));
    forget_->setAccessibleName(QStringLiteral("Forget ") + name);
    connect(forget_, &QAbstractButton::clicked, this,
            [forget = actions.forget, id = device.deviceID] {
                if (forget) {
                    forget(id);
                }
            });
    top->addWidget(forget_);
    stack->addLayout(top);

    auto* bottom = new QHBoxLayout;
    // The picker speaks in levels while setControl takes a bool: control becomes true and viewOnly
    // becomes false. The lambda does not move the picker's selection itself.
    picker_ = new HelperDeviceAccessPicker(
        name, accent,
        [setControl = actions.setControl, id = device.deviceID](HelperDeviceAccessLevel level) {
            if (setControl) {
                setControl(id, level == HelperDeviceAccessLevel::control);
            }
        },
        this);
    // Shows the saved level, not the one in force. With Device Control off, a device saved as
    // Control still selects Control here while the status line reads "View Only (Control paused)".
    picker_->setSelection(model_.pickerShowsControl ? HelperDeviceAccessLevel::control
                                                    : HelperDeviceAccessLevel::viewOnly);
    picker_->setToolTip(
        QStringLiteral("View Only lets this device view shared information. Control also allows "
                       "settings changes and actions when Device Control is enabled."));
    bottom->addWidget(picker_);
    // At least 8 stays between picker and button; the stretch after it takes the rest, so the
    // picker sits left and the button right.
    bottom->addSpacing(8);
    bottom->addStretch(1);
    auto* choose = new QPushButton(QStringLiteral("Choose Folders..."), this);
    choose->setObjectName(QStringLiteral("ChooseFoldersButton"));
    choose->setFont(systemFont(10.5, QFont::DemiBold));
    choose->setStyleSheet(helperDeviceCardBorderedButtonStyle(accent));
    // The button takes focus from the Tab key but not from a mouse click.
    choose->setFocusPolicy(Qt::TabFocus);
    choose->setToolTip(QStringLiteral(
        "Choose the folders this device may browse and compare. Approval stays on this computer."));
    choose->setAccessibleName(QStringLiteral("Choose folders for ") + name);
    // This action takes the whole authorization and not just the ID. `device` is a reference into
    // model_, but capturing it by value copies the object into the connection.
    connect(choose, &QAbstractButton::clicked, this,
            [chooseFolders = actions.chooseFolders, device] {
                if (chooseFolders) {
                    chooseFolders(device);
                }
            });
    chooseFolders_ = choose;
    bottom->addWidget(chooseFolders_);
    stack->addLayout(bottom);
}

// Black at 14 % darkens whatever lies behind the card. The children are drawn on top, so only the
// ground is painted here.
void HelperDeviceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedShape(rect(), 7), QColor::fromRgbF(0, 0, 0, 0.14F));
}

}  // namespace lumora::ui
