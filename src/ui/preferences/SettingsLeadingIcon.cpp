/*
 * Shows one symbol as a label's pixmap, 14 in size within the fixed frame, and draws it again only
 * when the name changes.
 */
#include "ui/preferences/SettingsLeadingIcon.h"

#include "ui/kit/QtColors.h"
#include "ui/kit/SymbolIcons.h"

namespace lumora::ui {

SettingsLeadingIcon::SettingsLeadingIcon(std::string systemName, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("SettingsLeadingIcon"));
    setFixedSize(18, 18);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSystemName(systemName);
}

void SettingsLeadingIcon::setSystemName(const std::string& systemName) {
    // Checking the pixmap too lets the first call draw even a name equal to the initial empty one.
    if (systemName_ == systemName && !pixmap().isNull()) {
        return;
    }
    systemName_ = systemName;
    setPixmap(symbolPixmap(systemName_, 14, white(0.78), devicePixelRatioF()));
}

}  // namespace lumora::ui
