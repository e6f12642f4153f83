#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <string>

namespace lumora::ui {

class SmallSpinner;

// A text tile with one word per line ("Add", "from", "Capture", "One"), 30 high under three
// lines and 42 from three on; the accent fills it when prominent.
class SideLibraryStackedTextButton final : public QAbstractButton {
    Q_OBJECT

public:
    SideLibraryStackedTextButton(QStringList lines, QWidget* parent = nullptr);

    void setLook(bool isProminent, const QColor& accent);
    const QStringList& lines() const { return lines_; }
    double fontSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    bool isProminent_ = false;
    QColor accent_;
};

// The placeholder of an empty library: a symbol, a title and a subtitle, at least 62 high.
class SideLibraryEmptyState final : public QWidget {
    Q_OBJECT

public:
    SideLibraryEmptyState(std::string icon, QString title, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    const QString& title() const { return title_; }
    const QString& subtitle() const { return subtitle_; }

    QSize sizeHint() const override { return {80, 62}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string icon_;
    QString title_;
    QString subtitle_;
};

// A capsule button 22 high: a symbol and a title, or only a spinner while loading.
class SideLibraryActionLabel final : public QAbstractButton {
    Q_OBJECT

public:
    SideLibraryActionLabel(QString title, std::string systemImage, QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return isLoading_; }

    QSize sizeHint() const override { return {80, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string systemImage_;
    bool isLoading_ = false;
    SmallSpinner* spinner_;
};

}  // namespace lumora::ui
