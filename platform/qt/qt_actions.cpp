#include "platform/qt/qt_actions.h"

#include <QtCore/QDebug>
#include <QtCore/QVariant>

namespace platform::qt {
namespace {

constexpr const char* represented_object_property = "representedObject";
constexpr const char* tag_property = "tag";

}  // namespace

const char* action_signature(Action action) {
    switch (action) {
        case Action::none: return nullptr;
        case Action::widget_thunk: return "widget_thunk(QObject*)";
        case Action::timer_thunk: return "timer_thunk(QObject*)";
        case Action::menu_thunk: return "menu_thunk(QObject*)";
        case Action::dummy_thread: return "dummy_thread(QObject*)";
    }
    return nullptr;
}

QMetaMethod action_method(const QObject* target, Action action) {
    const char* signature = action_signature(action);
    if (target == nullptr || signature == nullptr) return {};
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfMethod(signature);
    if (index < 0) {
        qWarning("%s receives no actions of this kind: declare Q_INVOKABLE void %s in it (platform/qt/qt_actions.h)",
                 meta->className(), signature);
        return {};
    }
    return meta->method(index);
}

void invoke_action(QObject* target, const QMetaMethod& method, QObject* sender) {
    if (target == nullptr || !method.isValid()) return;
    method.invoke(target, Qt::DirectConnection, Q_ARG(QObject*, sender));
}

void connect_menu_item(QAction* item, QObject* target) {
    if (item == nullptr || target == nullptr) return;
    const QMetaMethod method = action_method(target, Action::menu_thunk);
    if (!method.isValid()) return;
    QObject::connect(item, &QAction::triggered, target,
                     [item, target, method] { invoke_action(target, method, item); });
}

void set_represented_object(QObject* object, void* represented) {
    if (object == nullptr) return;
    object->setProperty(represented_object_property, QVariant::fromValue(represented));
}

void* represented_object(const QObject* object) {
    if (object == nullptr) return nullptr;
    return object->property(represented_object_property).value<void*>();
}

int object_tag(const QObject* object) {
    if (object == nullptr) return 0;
    bool ok = false;
    const int tag = object->property(tag_property).toInt(&ok);
    return ok ? tag : 0;
}

}  // namespace platform::qt
