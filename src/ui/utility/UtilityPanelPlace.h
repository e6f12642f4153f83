#pragma once

#include <QWidget>

namespace lumora::ui {

// Where a panel or menu of the utility region goes that has no view of its own yet (the
// capture mode, Scripter and Adjust panels, the Scripter preset menu): a quiet rounded surface
// with the panel's name, so the region keeps its shape and the choice of panel stays visible.
class UtilityPanelPlace final : public QWidget {
    Q_OBJECT

public:
    UtilityPanelPlace(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace lumora::ui
