/*
 * Holds the factories through which the interface loader and the application make the system's own
 * objects. Registration only stores a factory; nothing is built until a create or make method
 * calls it, and the caller then receives a new object.
 */
#include "platform/qt/qt_class_registry.h"

#include <utility>

namespace platform::qt {

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::register_widget_class(const QString& class_name, WidgetFactory factory) {
    widget_classes_.emplace(class_name, std::move(factory));
}

bool ClassRegistry::has_widget_class(const QString& class_name) const { return widget_classes_.contains(class_name); }

QWidget* ClassRegistry::create_widget(const QString& class_name, QWidget* parent) const {
    const auto found = widget_classes_.constFind(class_name);
    // A name registered with an empty factory counts as unregistered here, since calling an empty
    // std::function would throw.
    if (found == widget_classes_.constEnd() || !*found) return nullptr;
    return (*found)(parent);
}

void ClassRegistry::set_menu_titles_class(ObjectFactory factory) { menu_titles_ = std::move(factory); }

// Without a factory the answer is null, and the interface loader then leaves the menus' titles as
// the file gave them.
std::unique_ptr<QObject> ClassRegistry::make_menu_titles() const { return menu_titles_ ? menu_titles_() : nullptr; }

void ClassRegistry::set_application_delegate(DelegateFactory factory) { application_delegate_ = std::move(factory); }

std::unique_ptr<ApplicationDelegate> ClassRegistry::make_application_delegate() const {
    return application_delegate_ ? application_delegate_() : nullptr;
}

void ClassRegistry::clear() {
    widget_classes_.clear();
    menu_titles_ = {};
    application_delegate_ = {};
}

}  // namespace platform::qt
