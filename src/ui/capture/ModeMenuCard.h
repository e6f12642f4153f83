#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>
#include <string>

#include "ui/capture/CaptureModeViewTexts.h"

class QMenu;

namespace lumora::ui {

class FittedLabel;

// A capture-mode card that opens a menu of choices: its caption, the value with a chevron, and
// an optional subtitle under them, each on one line. The caller fills the menu.
class ModeMenuCard : public QAbstractButton {
    Q_OBJECT

public:
    explicit ModeMenuCard(const QString& title, QWidget* parent = nullptr);

    // A blank subtitle shows no third row.
    void setValue(const QString& value, const std::optional<QString>& subtitle = std::nullopt);

    QMenu* menu() const { return menu_; }
    FittedLabel* valueLabel() const { return value_; }
    FittedLabel* subtitleLabel() const { return subtitle_; }
    QString title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QMenu* menu_;
    FittedLabel* value_;
    FittedLabel* subtitle_;
};

// The colour-tag card: the current tag's name, and a menu of the eight tags with their swatches.
class ModeColorTagMenuCard final : public ModeMenuCard {
    Q_OBJECT

public:
    explicit ModeColorTagMenuCard(std::function<void(std::optional<int>)> writeColorTag,
                                  QWidget* parent = nullptr);

    void setColorTag(std::optional<int> colorTag);
};

}  // namespace lumora::ui
