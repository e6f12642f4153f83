#pragma once

#include <QWidget>
#include <string>

namespace lumora::ui {

// The box a hub list shows while it is empty: a symbol, a title and, when given, a message that
// wraps, centred on a rounded rectangle of white 0.035, 96 high.
class HubEmptyState final : public QWidget {
    Q_OBJECT

public:
    HubEmptyState(std::string symbol, QString title, QString message, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString message() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    QString title_;
    QString message_;
};

}  // namespace lumora::ui
