#include "ui/references/ReferenceHubStyle.h"

#include "ui/ThemePalette.h"
#include "ui/kit/DockFont.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

QColor hubThemeAccent(const DockViewModel& viewModel) {
    return toQColor(accentColor(viewModel.settings().state().orvoSettings.themeColor));
}

void setHubLabelColour(QLabel& label, const QColor& colour) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::ButtonText, colour);
    colours.setColor(QPalette::Text, colour);
    label.setPalette(colours);
}

QLabel* hubTextLabel(const QString& text, double size, QFont::Weight weight, const QColor& colour,
                     QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(systemFont(size, weight));
    setHubLabelColour(*label, colour);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void refitHubPopoverContent(QWidget& content) {
    content.adjustSize();
    if (auto* popover = qobject_cast<Popover*>(content.parentWidget())) {
        popover->refit();
    }
}

}  // namespace lumora::ui
