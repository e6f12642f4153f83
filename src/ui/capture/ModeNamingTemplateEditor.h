#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace lumora::ui {

class ModeNamingTextView;

// The naming field in its frame: a rounded fill, a border and glow in the accent while naming is
// on and the template holds something, the placeholder over an empty field, and half opacity
// while naming is off.
class ModeNamingTemplateEditor final : public QWidget {
    Q_OBJECT

public:
    explicit ModeNamingTemplateEditor(std::function<void(const std::string&)> writeText,
                                      QWidget* parent = nullptr);

    void setState(const std::string& placeholder, const std::string& text, bool enabled,
                  const QColor& accent, const std::vector<std::string>& availableTitles);

    ModeNamingTextView* field() const { return field_; }
    QLabel* placeholder() const { return placeholder_; }
    bool hasNamingContent() const { return hasNamingContent_; }
    bool isNamingEnabled() const { return enabled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModeNamingTextView* field_;
    QLabel* placeholder_;
    bool enabled_ = true;
    bool hasNamingContent_ = false;
    QColor accent_ = Qt::white;
};

}  // namespace lumora::ui
