/*
 * Builds a widget tree from an interface file, with registered classes taking precedence over Qt's
 * own. During load_file, QUiLoader calls back into createWidget, which notes in made_ each widget
 * the registry supplies. Once the tree is complete, its menus and actions get their titles and
 * then the noted widgets are woken, so a view's wake code finds the final titles.
 */
#include "platform/qt/interface_loader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "platform/qt/host_view.h"

namespace platform::qt {
namespace {

constexpr const char* title_key_property = "titleKey";

// The title the titles object gives `key`; null when it has none.
QString title_for(const QObject& titles, const QString& key) {
    // The key is used directly as a property name; a name the object lacks gives an invalid
    // variant.
    const QVariant title = titles.property(key.toUtf8().constData());
    if (!title.isValid()) {
        qWarning("%s has no title for the key \"%s\": declare Q_PROPERTY(QString %s READ %s CONSTANT) in it",
                 titles.metaObject()->className(), qPrintable(key), qPrintable(key), qPrintable(key));
        // Null makes title_menus keep the text from the file, while an empty but non-null title is
        // still applied.
        return {};
    }
    return title.toString();
}

// Kept outside the loader because the paths are saved before any of its members is constructed.
QStringList& hidden_library_paths() {
    static QStringList paths;
    return paths;
}

}  // namespace

// The interface file uses no Designer plugins, but QUiLoader's constructor
// loads every one it finds under the library paths (on Debian one pulls in
// Qt Quick), so the paths are hidden from it while it runs.
QObject* InterfaceLoader::hide_library_paths() {
    hidden_library_paths() = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    // Serves as the parent argument of the QUiLoader constructor, which makes this function run
    // just before it.
    return nullptr;
}

// The base is constructed before the body runs, so the body can put the saved paths back.
InterfaceLoader::InterfaceLoader(const ClassRegistry& registry) : QUiLoader(hide_library_paths()), registry_(registry) {
    QCoreApplication::setLibraryPaths(hidden_library_paths());
}

std::unique_ptr<QWidget> InterfaceLoader::load_file(const QString& path) {
    error_.clear();
    // A load that failed returns before the clear at the end, so its entries are dropped here.
    made_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QCoreApplication::translate("InterfaceLoader", "cannot read %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    // Relative paths in the file, such as those of icons, resolve against its own folder.
    setWorkingDirectory(QFileInfo(path).absoluteDir());
    std::unique_ptr<QWidget> root(load(&file, nullptr));
    if (root == nullptr) {
        error_ = QCoreApplication::translate("InterfaceLoader", "cannot build %1: %2").arg(path, errorString());
        return nullptr;
    }
    title_menus(root.get());
    wake();
    made_.clear();
    return root;
}

QWidget* InterfaceLoader::createWidget(const QString& class_name, QWidget* parent, const QString& name) {
    QWidget* widget = registry_.create_widget(class_name, parent);
    // A class the registry does not know falls through to Qt's own widgets.
    if (widget == nullptr) return QUiLoader::createWidget(class_name, parent, name);
    widget->setObjectName(name);
    // Held as a QPointer, which becomes null if the widget is destroyed before its turn in wake().
    made_.emplace_back(widget);
    return widget;
}

void InterfaceLoader::title_menus(QWidget* root) {
    const std::unique_ptr<QObject> titles = registry_.make_menu_titles();
    // Without a titles object, the texts from the file stay.
    if (titles == nullptr) return;
    for (QMenu* menu : root->findChildren<QMenu*>()) {
        const QString key = menu->property(title_key_property).toString();
        if (key.isEmpty()) continue;
        if (const QString title = title_for(*titles, key); !title.isNull()) menu->setTitle(title);
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        const QString key = action->property(title_key_property).toString();
        if (key.isEmpty()) continue;
        if (const QString title = title_for(*titles, key); !title.isNull()) action->setText(title);
    }
}

void InterfaceLoader::wake() {
    for (const QPointer<QWidget>& widget : made_) {
        // A null entry or a widget of another class gives none and is skipped.
        if (HostView* view = HostView::of(widget)) view->awake_from_interface();
    }
}

}  // namespace platform::qt
