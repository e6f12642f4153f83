#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ui/ThemePalette.h"
#include "ui/kit/QtColors.h"
#include "workspace/DockViewModel.h"

// Fixture state the utility views' tests and gallery pages share.
namespace lumora::testing {

// Fills the first five groups' label, power and modifier.
inline void fillLightTable(DockViewModel& model) {
    const std::vector<std::vector<std::string>> values = {
        {"Key", "5.0", "Octa 120"}, {"Fill", "3.2", "Strip 30x140"},    {"Rim", "4.5", "Grid"},
        {"Hair", "2.8", "Snoot"},   {"Background", "6.1", "Reflector"},
    };
    auto& table = model.lightTable();
    const auto groups = table.visibleLightGroups();
    for (std::size_t index = 0; index < values.size() && index < groups.size(); ++index) {
        const auto& id = groups[index].id;
        table.setLightGroupValue(values[index][0], id, LightSettingsField::label);
        table.setLightGroupValue(values[index][1], id, LightSettingsField::power);
        table.setLightGroupValue(values[index][2], id, LightSettingsField::modifier);
    }
}

// Puts `view` on a host painted with the strip's dark background, both `width` x `height`.
inline void hostOnStrip(QWidget& host, QWidget& view, int width, int height) {
    host.setAutoFillBackground(true);
    QPalette colours = host.palette();
    colours.setColor(QPalette::Window, ui::toQColor(dockBannerShade));
    host.setPalette(colours);
    host.resize(width, height);
    view.setParent(&host);
    view.setGeometry(0, 0, width, height);
    host.show();
}

}  // namespace lumora::testing
