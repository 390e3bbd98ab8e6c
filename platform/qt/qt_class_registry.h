#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

#include "platform/qt/qt_application_delegate.h"

namespace platform::qt {

// The system's classes the interface file names, filled by the shell before
// application_main. Registration is explicit: a static library's
// self-registering globals are dropped by the linker when nothing references
// them, so the shell's main() calls its register function, which calls these.
//
//   ClassRegistry& classes = ClassRegistry::shared();
//   classes.register_widget_class("NativeView", [](QWidget* parent) { return new NativeView(parent); });
//   classes.set_menu_titles_class([] { return std::make_unique<AutoMenuTitles>(); });
//   classes.set_application_delegate([] { return std::make_unique<AppDelegate>(); });
//
// Main thread only.
class ClassRegistry final {
public:
    // Makes a widget of the class for the interface loader, as a child of
    // `parent` (none for a top-level widget); the loader names it.
    using WidgetFactory = std::function<QWidget*(QWidget* parent)>;
    using ObjectFactory = std::function<std::unique_ptr<QObject>()>;
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;

    // The process's registry, which application_main uses.
    static ClassRegistry& shared();

    // A later registration under the same name replaces the earlier one.
    void register_widget_class(const QString& class_name, WidgetFactory factory);
    bool has_widget_class(const QString& class_name) const;
    // A new widget of the class, or none when the class is not registered.
    QWidget* create_widget(const QString& class_name, QWidget* parent) const;

    // The menu titles: a QObject with a readable QString property per key the
    // interface file names (the dynamic property "titleKey" of a QMenu or
    // QAction), e.g. Q_PROPERTY(QString quit READ quit CONSTANT). Made once per
    // load, after the QApplication exists.
    void set_menu_titles_class(ObjectFactory factory);
    std::unique_ptr<QObject> make_menu_titles() const;

    // Made once, after the QApplication exists; none leaves Qt's default (the
    // application ends with its last window).
    void set_application_delegate(DelegateFactory factory);
    std::unique_ptr<ApplicationDelegate> make_application_delegate() const;

    // Forgets every registration (for tests).
    void clear();

private:
    QHash<QString, WidgetFactory> widget_classes_;
    ObjectFactory menu_titles_;
    DelegateFactory application_delegate_;
};

}  // namespace platform::qt
