#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtUiTools/QUiLoader>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

#include "platform/qt/qt_class_registry.h"

namespace platform::qt {

// Loads a Qt Designer interface file at run time, making the system's own
// classes (the file's <customwidgets>) through a ClassRegistry and Qt's
// widgets as QUiLoader does. After building the tree it
//   1. titles each QMenu and QAction that carries a dynamic property
//      "titleKey" (<property name="titleKey" stdset="0"><string>quit</string>)
//      with the menu titles object's QString property of that name;
//   2. wakes every widget the registry made, in the order made, by calling
//      HostView::awake_from_interface of each that is a HostView.
// Needs a QApplication.
class InterfaceLoader final : public QUiLoader {
public:
    explicit InterfaceLoader(const ClassRegistry& registry);

    // The file's top-level widget (the window), owned by the caller; none
    // when the file cannot be read or built, and error_string() says why.
    std::unique_ptr<QWidget> load_file(const QString& path);
    const QString& error_string() const { return error_; }

    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override;

private:
    static QObject* hide_library_paths();
    void title_menus(QWidget* root);
    void wake();

    const ClassRegistry& registry_;
    std::vector<QPointer<QWidget>> made_;  // by the registry, during the current load
    QString error_;
};

}  // namespace platform::qt
