#pragma once

#include <QLabel>
#include <string>

namespace lumora::ui {

// A preference row's symbol: white at 78 %, centred in an 18 x 18 frame.
class SettingsLeadingIcon final : public QLabel {
    Q_OBJECT

public:
    explicit SettingsLeadingIcon(std::string systemName, QWidget* parent = nullptr);

    void setSystemName(const std::string& systemName);
    const std::string& systemName() const { return systemName_; }

private:
    std::string systemName_;
};

}  // namespace lumora::ui
