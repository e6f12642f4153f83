#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "model/OrvoLightSettingsTable.h"

namespace lumora::ui {

// One slot of the compact grid, 11 high (lower in a lower panel): the group letter in a 14-wide
// column, then the group's label, power and modifier sharing the width left, each shrinking to 0.52
// of its size before it elides. An empty slot shows a faint "-" and no values.
class LightSettingsCompactCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 11;

    // Drawn at the strip's scale; texts also grow with the strip's typography.
    LightSettingsCompactCell(const std::optional<OrvoLightGroupSettings>& group,
                             double typographyScale, double stripScale = 1,
                             QWidget* parent = nullptr);

    bool holdsGroup() const { return holdsGroup_; }
    QString letterText() const;
    // Label, power and modifier, as shown.
    QStringList valueTexts() const;

private:
    bool holdsGroup_;
};

}  // namespace lumora::ui
