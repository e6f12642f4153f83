#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace lumora::ui {

// One token button of a naming card: its bracket title (also its identity in the row), whether
// the template holds the token, and what a press does.
struct ModeNamingTokenOption {
    std::string title;
    bool isActive = false;
    std::function<void()> action;
};

// A token button: the title in bold monospace on a rounded chip, lit in the accent while the
// template holds the token. Naming switched off only dims it; it always works.
class ModeInlineTokenButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit ModeInlineTokenButton(const std::string& title, QWidget* parent = nullptr);

    void setState(bool isActive, bool enabled, const QColor& accent);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool isTokenActive() const { return isActive_; }
    bool isNamingEnabled() const { return enabled_; }
    QColor textColour() const;
    QColor fillColour() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> action_;
    bool isActive_ = false;
    bool enabled_ = true;
    QColor accent_ = Qt::white;
};

// The token buttons of a naming card, 5 apart, wrapped into rows.
class ModeNamingTokenRow final : public QWidget {
    Q_OBJECT

public:
    explicit ModeNamingTokenRow(QWidget* parent = nullptr);

    // Buttons of the same titles are kept and updated; a new list of titles builds them anew.
    void setTokens(const std::vector<ModeNamingTokenOption>& tokens, bool enabled,
                   const QColor& accent);
    const std::vector<ModeInlineTokenButton*>& buttons() const { return buttons_; }
    ModeInlineTokenButton* button(const std::string& title) const;

    bool hasHeightForWidth() const override { return true; }

private:
    std::vector<std::string> titles_;
    std::vector<ModeInlineTokenButton*> buttons_;
};

}  // namespace lumora::ui
