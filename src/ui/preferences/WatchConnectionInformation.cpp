/*
 * Lays out a fixed card of text: an icon with a title and a second line beside it, then a wrapped
 * description underneath. All of it is built in the constructor, and no method here changes it
 * later.
 */
#include "ui/preferences/WatchConnectionInformation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/QtColors.h"
#include "ui/preferences/PreferencesText.h"
#include "ui/preferences/SettingsLeadingIcon.h"

namespace lumora::ui {

WatchConnectionInformation::WatchConnectionInformation(QWidget* parent)
    : PreferenceRowFrame(parent) {
    setObjectName(QStringLiteral("WatchConnectionInformation"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(preferenceRowPadding);
    stack->setSpacing(5);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(9);
    titleLine->addWidget(new SettingsLeadingIcon("applewatch", this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(preferencesLabel(QStringLiteral("Watch Connection"), 11.5, QFont::DemiBold,
                                      white(0.88), this));
    texts->addWidget(preferencesLabel(QStringLiteral("Via paired iPhone"), 10, QFont::Medium,
                                      white(0.54), this));
    titleLine->addLayout(texts);
    // The stretch takes the spare width, so icon and texts stay together at the leading side.
    titleLine->addStretch(1);
    stack->addLayout(titleLine);
    auto* description = preferencesWrappedLabel(
        QStringLiteral(
            "Connect Lumora on your paired iPhone to this computer. Watch controls and folder "
            "readouts use that connection."),
        9.5, QFont::Medium, white(0.54), 0, this);
    description->setObjectName(QStringLiteral("WatchConnectionDescription"));
    // Indents the description to line up with the texts above it: the icon's 18 plus the title
    // line's spacing of 9 make 27.
    description->setContentsMargins(27, 0, 0, 0);
    stack->addWidget(description);
}

}  // namespace lumora::ui
