/*
 * Lays out a warning symbol, a wrapping text and a dismiss button in a row over a painted notice
 * surface. The banner neither hides itself nor clears its text: a click on the button only calls
 * the callback, and whoever supplied it decides what follows.
 */
#include "ui/shell/CameraNoticeBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "platform/qt/QtLiteralText.h"
#include "ui/kit/SymbolIcons.h"
#include "ui/shell/NoticeSurface.h"

namespace lumora::ui {

CameraNoticeBanner::CameraNoticeBanner(std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), dismissButton_(new QToolButton(this)) {
    setObjectName(QStringLiteral("CameraNoticeBanner"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* warning = new QLabel(this);
    warning->setPixmap(
        symbolIcon("exclamationmark.triangle.fill", QColor(255, 149, 0)).pixmap(16, 16));
    // The symbol is decoration beside the message, so it gets no accessible name of its own.
    warning->setAccessibleName({});
    layout->addWidget(warning);
    label_->setFont(noticeFont());
    label_->setWordWrap(true);
    platform::showLiterally(*label_);
    label_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The text takes all spare width, which keeps the dismiss button at the right edge.
    layout->addWidget(label_, 1);
    dismissButton_->setIcon(symbolIcon("xmark", Qt::white));
    dismissButton_->setAutoRaise(true);
    dismissButton_->setAccessibleName(QStringLiteral("Dismiss camera notice"));
    QObject::connect(dismissButton_, &QToolButton::clicked, this,
                     [dismiss = std::move(dismiss)] { dismiss(); });
    layout->addWidget(dismissButton_);
}

void CameraNoticeBanner::setText(const QString& text) {
    label_->setText(text);
    // The label wraps, so its height depends on the text; the banner is resized to its new size
    // hint after each change.
    adjustSize();
}

QString CameraNoticeBanner::text() const {
    return label_->text();
}

void CameraNoticeBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintNoticeSurface(painter, rect(), noticeHairline());
}

}  // namespace lumora::ui
