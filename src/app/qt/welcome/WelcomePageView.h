#pragma once

#include <QWidget>

#include "app/welcome/WelcomeLayout.h"
#include "app/welcome/WelcomePage.h"
#include "ui/ThemePalette.h"

namespace lumora {

class WelcomeIllustrationView;

// One page of the guide: its illustration panel and its text column (eyebrow, title, summary,
// highlights), side by side on a wide page area and stacked on a narrow one.
class WelcomePageView final : public QWidget {
    Q_OBJECT

public:
    WelcomePageView(const WelcomePage& page, const std::vector<WelcomePage>& pages,
                    const SrgbColor& accent, QWidget* parent = nullptr);

    WelcomeArrangement arrangement() const;
    WelcomeIllustrationView* illustrationView() const { return illustration_; }
    QWidget* textColumn() const { return textColumn_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    WelcomeIllustrationView* illustration_ = nullptr;
    QWidget* textColumn_ = nullptr;
};

}  // namespace lumora
