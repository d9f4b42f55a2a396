#pragma once

// Controls carry the numeric ids the dialogs were designed with, so that code
// and tests address them by id.

#include <QList>
#include <QObject>
#include <QWidget>

namespace platform {

void setControlId(QWidget* widget, int id);

// 0 when the widget has none.
int controlId(const QWidget* widget);

// The first descendant of parent of type T with that id; null when none.
template <typename T>
T* control(const QObject* parent, int id) {
    if (!parent) return nullptr;
    const QList<T*> all = parent->findChildren<T*>();
    for (T* w : all) {
        if (controlId(w) == id) return w;
    }
    return nullptr;
}

}  // namespace platform
