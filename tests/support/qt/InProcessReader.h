#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QRect>
#include <QString>
#include <functional>
#include <set>

namespace lumora::testing {

// Qt's offscreen platform keeps accessibility off, and with it every event a view sends to a
// screen reader. It is switched on here as a reader's bridge switches it on: the platform's own
// accessibility object, which Qt's public interface does not reach, is set active. True when it
// took.
inline bool switchAccessibilityOn() {
    auto** integration = static_cast<void**>(
        dlsym(RTLD_DEFAULT, "_ZN22QGuiApplicationPrivate20platform_integrationE"));
    using Accessibility = void* (*)(const void*);
    using SetActive = void (*)(void*, bool);
    auto accessibility = reinterpret_cast<Accessibility>(
        dlsym(RTLD_DEFAULT, "_ZNK20QPlatformIntegration13accessibilityEv"));
    auto setActive =
        reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "_ZN22QPlatformAccessibility9setActiveEb"));
    if (integration == nullptr || *integration == nullptr || accessibility == nullptr ||
        setActive == nullptr) {
        return false;
    }
    if (void* platform = accessibility(*integration); platform != nullptr) {
        setActive(platform, true);
    }
    return QAccessible::isActive();
}

// What a screen reader's client does with the application's tree, in process, as the platform's
// bridge does it for a client: it walks the whole tree from the application down (children,
// parent and place in it, focus child, relations, states, roles, every text, text, actions,
// values, tables, what lies under a point), keeps the id of everything it met, as a client's
// cache does, and asks those ids again on every walk, and it reads what every event a view sends
// names, as the bridge does to tell a client. Anything that reaches a deleted object shows as a
// crash, or as a report under the address sanitizer.
class InProcessReader {
public:
    InProcessReader() {
        current() = this;
        previous_ = QAccessible::installUpdateHandler(&InProcessReader::onEvent);
    }
    ~InProcessReader() {
        QAccessible::installUpdateHandler(previous_);
        current() = nullptr;
    }
    InProcessReader(const InProcessReader&) = delete;
    InProcessReader& operator=(const InProcessReader&) = delete;

    // One walk of the whole tree, then every id held since the first.
    void readAll() {
        std::set<QAccessible::Id> seen;
        readTree(QAccessible::queryAccessibleInterface(qApp), 0, seen);
        askHeldIds();
        ++walks;
    }

    // What each event names, besides the reading the bridge does: for a test that listens.
    std::function<void(QAccessibleEvent&)> onEachEvent;

    int walks = 0;
    int events = 0;
    long readings = 0;

private:
    static InProcessReader*& current() {
        static InProcessReader* reader = nullptr;
        return reader;
    }

    static void onEvent(QAccessibleEvent* event) {
        InProcessReader* reader = current();
        if (reader == nullptr) {
            return;
        }
        ++reader->events;
        // The bridge names the object of each event by its path, with its parent and its place
        // there for a child that came or went.
        if (QAccessibleInterface* face = event->accessibleInterface();
            face != nullptr && face->isValid()) {
            reader->held_.insert(QAccessible::uniqueId(face));
            reader->readOne(*face);
        }
        if (reader->onEachEvent) {
            reader->onEachEvent(*event);
        }
    }

    void readTree(QAccessibleInterface* face, int depth, std::set<QAccessible::Id>& seen) {
        if (face == nullptr || !face->isValid() || depth > 80) {
            return;
        }
        const QAccessible::Id id = QAccessible::uniqueId(face);
        if (!seen.insert(id).second) {
            return;
        }
        held_.insert(id);
        readOne(*face);
        const int count = face->childCount();
        for (int index = 0; index < count; ++index) {
            readTree(face->child(index), depth + 1, seen);
        }
    }

    void askHeldIds() {
        for (auto id = held_.begin(); id != held_.end();) {
            QAccessibleInterface* face = QAccessible::accessibleInterface(*id);
            if (face == nullptr) {
                id = held_.erase(id);
                continue;
            }
            if (face->isValid()) {
                readOne(*face);
                const int count = face->childCount();
                for (int index = 0; index < count; ++index) {
                    if (QAccessibleInterface* child = face->child(index);
                        child != nullptr && child->isValid()) {
                        child->text(QAccessible::Name);
                        child->state();
                    }
                }
            }
            ++id;
        }
    }

    static void readTexts(QAccessibleInterface& face) {
        for (const auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                QAccessible::Help, QAccessible::Accelerator}) {
            face.text(kind);
        }
    }

    void readOne(QAccessibleInterface& face) {
        ++readings;
        readTexts(face);
        face.role();
        face.state();
        const QRect rect = face.rect();
        face.window();
        if (QAccessibleInterface* parent = face.parent(); parent != nullptr && parent->isValid()) {
            QAccessible::uniqueId(parent);
            parent->indexOfChild(&face);
            parent->text(QAccessible::Name);
        }
        if (QAccessibleInterface* focus = face.focusChild(); focus != nullptr && focus->isValid()) {
            QAccessible::uniqueId(focus);
            focus->text(QAccessible::Name);
        }
        for (const auto& [related, relation] : face.relations(QAccessible::AllRelations)) {
            if (related != nullptr && related->isValid()) {
                QAccessible::uniqueId(related);
                related->text(QAccessible::Name);
            }
        }
        if (rect.isValid()) {
            if (QAccessibleInterface* under = face.childAt(rect.center().x(), rect.center().y());
                under != nullptr && under->isValid()) {
                under->text(QAccessible::Name);
            }
        }
        if (auto* text = face.textInterface()) {
            const int count = text->characterCount();
            text->text(0, count);
            text->cursorPosition();
            int start = 0;
            int end = 0;
            for (int selection = 0; selection < text->selectionCount(); ++selection) {
                text->selection(selection, &start, &end);
            }
            text->attributes(0, &start, &end);
            for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::LineBoundary}) {
                text->textAtOffset(0, boundary, &start, &end);
                text->textAfterOffset(0, boundary, &start, &end);
                text->textBeforeOffset(count, boundary, &start, &end);
            }
            if (count > 0) {
                text->characterRect(0);
            }
        }
        if (auto* actions = face.actionInterface()) {
            for (const QString& name : actions->actionNames()) {
                actions->localizedActionDescription(name);
                actions->keyBindingsForAction(name);
            }
        }
        if (auto* value = face.valueInterface()) {
            value->currentValue();
            value->minimumValue();
            value->maximumValue();
        }
        if (auto* table = face.tableInterface()) {
            table->rowCount();
            table->columnCount();
            table->selectedCellCount();
            for (QAccessibleInterface* cell : table->selectedCells()) {
                if (cell != nullptr && cell->isValid()) {
                    QAccessible::uniqueId(cell);
                }
            }
            if (table->rowCount() > 0 && table->columnCount() > 0) {
                if (QAccessibleInterface* cell = table->cellAt(0, 0); cell != nullptr) {
                    QAccessible::uniqueId(cell);
                }
            }
        }
        if (auto* cell = face.tableCellInterface()) {
            cell->rowIndex();
            cell->columnIndex();
            cell->isSelected();
            if (QAccessibleInterface* table = cell->table(); table != nullptr) {
                QAccessible::uniqueId(table);
            }
        }
    }

    std::set<QAccessible::Id> held_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace lumora::testing
