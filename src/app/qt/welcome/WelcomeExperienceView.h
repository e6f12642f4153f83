#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "app/welcome/WelcomeExperience.h"
#include "platform/Observable.h"

class QLabel;
class QVariantAnimation;

namespace lumora {

class WelcomeButton;
class WelcomePageView;

// The guide's root view: the dark background with its accent glow, the header (icon, name,
// page counter), the page area, and the footer (Skip Guide, step dots, Back and Next or Start
// Lumora). A page change slides the new page in from the side the step came from.
class WelcomeExperienceView final : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeExperienceView(std::unique_ptr<WelcomeExperience> guide,
                                   QWidget* parent = nullptr);
    ~WelcomeExperienceView() override;

    WelcomeExperience& guide() { return *guide_; }
    WelcomePageView* pageView() const { return page_; }
    QLabel* pageCounter() const { return counter_; }
    QWidget* stepIndicator() const { return steps_; }
    WelcomeButton* skipButton() const { return skip_; }
    WelcomeButton* backButton() const { return back_; }
    WelcomeButton* primaryButton() const { return primary_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentPage(bool animated);
    void refreshFooter();
    void placePage();
    // Tells a screen reader the page shown: a reader hears only the focused button otherwise.
    void announcePage();

    std::unique_ptr<WelcomeExperience> guide_;
    platform::Observable::Subscription subscription_;
    QWidget* pageArea_ = nullptr;
    WelcomePageView* page_ = nullptr;
    QLabel* counter_ = nullptr;
    QWidget* steps_ = nullptr;
    WelcomeButton* skip_ = nullptr;
    WelcomeButton* back_ = nullptr;
    WelcomeButton* primary_ = nullptr;
    QPointer<QVariantAnimation> transition_;
    bool announcedFirstPage_ = false;
};

}  // namespace lumora
