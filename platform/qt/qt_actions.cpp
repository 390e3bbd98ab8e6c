/*
 * Connects menu items to host views and keeps the program's data on Qt objects as dynamic
 * properties, so that controls and menu items can carry it without subclasses.
 */
#include "platform/qt/qt_actions.h"

#include <QtCore/QVariant>

#include <string_view>

#include "platform/parse_int32.h"

namespace platform::qt {
namespace {

constexpr const char* represented_object_property = "representedObject";
constexpr const char* tag_property = "tag";

}  // namespace

void connect_menu_item(QAction* item, HostView* target) {
    if (item == nullptr || target == nullptr) return;
    // The target is also the connection's context object, so Qt drops the connection when it is
    // destroyed and the captured pointer is never used afterwards.
    QObject::connect(item, &QAction::triggered, target,
                     [item, target] { send_action(target, Action::menu_thunk, item); });
}

void set_represented_object(QObject* object, void* represented) {
    if (object == nullptr) return;
    object->setProperty(represented_object_property, QVariant::fromValue(represented));
}

void* represented_object(const QObject* object) {
    if (object == nullptr) return nullptr;
    // A property that was never set converts to a null pointer.
    return object->property(represented_object_property).value<void*>();
}

// A tag given as text reads by the preferences' rule: a number beyond 32 bits
// is no tag rather than a wrapped one.
int object_tag(const QObject* object) {
    if (object == nullptr) return 0;
    const QVariant tag = object->property(tag_property);
    // A <number> element arrives as an int and a <string> as text: "10" gives 10, while
    // "3000000000" exceeds 2147483647 and gives 0.
    if (tag.typeId() == QMetaType::Int) return tag.value<int>();
    if (tag.typeId() != QMetaType::QString) return 0;
    const QByteArray text = tag.toString().toUtf8();
    return parse_int32(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))).value_or(0);
}

}  // namespace platform::qt
