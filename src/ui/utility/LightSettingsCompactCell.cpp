/*
 * Builds one row of labels from an optional light group, once, in the constructor; there is no
 * later update, so different data needs a new cell. A missing group takes the same path as a
 * present one, with dimmer colours and absent field texts. The text getters read back from the
 * labels, found by object name.
 */
#include "ui/utility/LightSettingsCompactCell.h"

#include <QHBoxLayout>

#include "platform/qt/QtText.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/QtColors.h"
#include "ui/utility/LightSettingsGridLayout.h"

namespace lumora::ui {

namespace {

// The member pointer lets one helper read whichever field is asked for. A missing group gives
// nullopt, which stays distinct from a group whose field is an empty string.
std::optional<std::string> fieldText(const std::optional<OrvoLightGroupSettings>& group,
                                     std::string OrvoLightGroupSettings::*field) {
    if (!group) {
        return std::nullopt;
    }
    return (*group).*field;
}

}  // namespace

LightSettingsCompactCell::LightSettingsCompactCell(
    const std::optional<OrvoLightGroupSettings>& group, double typographyScale, double stripScale,
    QWidget* parent)
    : QWidget(parent), holdsGroup_(group.has_value()) {
    setObjectName(QStringLiteral("LightSettingsCompactCell"));
    // Clicks and hovers pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMaximumHeight(stripScaledLength(rowHeight, stripScale));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(stripScaledLength(4, stripScale));
    // The cell follows the grid's rows, down to whatever height the grid is given.
    row->setSizeConstraint(QLayout::SetNoConstraint);

    auto* letter = new FittedLabel(this);
    letter->setObjectName(QStringLiteral("LightSettingsCompactLetter"));
    letter->setFont(
        stripScaledFont(dockResponsiveFont(9.4, QFont::Bold, typographyScale), stripScale));
    letter->setColour(white(holdsGroup_ ? 0.8 : 0.24));
    letter->setText(qt(compactCellLetter(fieldText(group, &OrvoLightGroupSettings::group))));
    letter->setFixedWidth(stripScaledLength(14, stripScale));
    row->addWidget(letter);

    // This order sets both the columns on screen and the order valueTexts reports.
    for (auto field : {&OrvoLightGroupSettings::label, &OrvoLightGroupSettings::power,
                       &OrvoLightGroupSettings::modifier}) {
        auto* value = new FittedLabel(this);
        value->setObjectName(QStringLiteral("LightSettingsCompactValue"));
        value->setFont(
            stripScaledFont(dockResponsiveFont(8.6, QFont::DemiBold, typographyScale), stripScale));
        value->setColour(white(holdsGroup_ ? 0.52 : 0.2));
        value->setMinimumScale(0.52);
        value->setText(qt(compactCellValue(fieldText(group, field))));
        // Ignoring the label's own width hint, together with the equal stretch, gives the three
        // values equal shares; otherwise a long text would widen its column at the others'
        // expense.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(value, 1);
    }
}

QString LightSettingsCompactCell::letterText() const {
    // The name must match the one set in the constructor, since the result is used without a null
    // check.
    return findChild<FittedLabel*>(QStringLiteral("LightSettingsCompactLetter"))->text();
}

QStringList LightSettingsCompactCell::valueTexts() const {
    QStringList texts;
    for (auto* value : findChildren<FittedLabel*>(QStringLiteral("LightSettingsCompactValue"))) {
        texts << value->text();
    }
    return texts;
}

}  // namespace lumora::ui
