#pragma once

#include <QAbstractAnimation>
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>
#include <map>

namespace lumora::ui {

// Counts the paint events the application delivers while it lives, per widget: a view that
// repaints without need shows up without looking at pixels.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts_[watched];
            names_[watched] = QStringLiteral("%1/%2").arg(
                QString::fromLatin1(watched->metaObject()->className()), watched->objectName());
            ++total_;
        }
        return false;
    }

    int count(const QObject* widget) const {
        const auto found = counts_.find(widget);
        return found == counts_.end() ? 0 : found->second;
    }
    int total() const { return total_; }
    // Names of the widgets painted, for a failure message.
    QStringList painted() const {
        QStringList names;
        for (const auto& [widget, count] : counts_) {
            names << QStringLiteral("%1 x%2").arg(names_.at(widget)).arg(count);
        }
        return names;
    }
    void reset() {
        counts_.clear();
        names_.clear();
        total_ = 0;
    }

private:
    std::map<const QObject*, int> counts_;
    std::map<const QObject*, QString> names_;
    int total_ = 0;
};

// Delivers what Qt has queued, repaints included.
inline void deliverPaints() {
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Brings every animation under `root` to its end at once. The animations run on the wall clock:
// on a loaded machine one still runs when a count starts, and its frames repaint what the count
// must not see.
inline void finishAnimations(QWidget& root) {
    for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() > 0) {
            animation->setCurrentTime(animation->totalDuration());
        }
    }
    deliverPaints();
}

}  // namespace lumora::ui
