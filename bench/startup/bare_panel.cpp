// The reference for the panel's start-up figures: a bare Qt program that
// loads the panel's interface file with QUiLoader, shows the window and runs
// the event loop, and does nothing else. The file's own classes (NativeView)
// become plain QWidgets.
//
// usage: bare_panel [--no-designer-plugins] INTERFACE_FILE
//   --no-designer-plugins  hides the library paths while QUiLoader is made,
//                          so that it loads no Qt Designer plugins (the panel's
//                          loader does the same).

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtUiTools/QUiLoader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class BareLoader final : public QUiLoader {
public:
    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override {
        if (known_.isEmpty()) known_ = availableWidgets();
        if (known_.contains(class_name)) return QUiLoader::createWidget(class_name, parent, name);
        auto* widget = new QWidget(parent);
        widget->setObjectName(name);
        return widget;
    }

private:
    QStringList known_;
};

std::unique_ptr<BareLoader> make_loader(bool designer_plugins) {
    if (designer_plugins) return std::make_unique<BareLoader>();
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<BareLoader>();
    QCoreApplication::setLibraryPaths(paths);
    return loader;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bool designer_plugins = true;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-designer-plugins") == 0) {
            designer_plugins = false;
        } else {
            path = argv[i];
        }
    }
    if (path == nullptr) {
        std::fputs("usage: bare_panel [--no-designer-plugins] INTERFACE_FILE\n", stderr);
        return 2;
    }
    const std::unique_ptr<BareLoader> loader = make_loader(designer_plugins);
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bare_panel: cannot read %s\n", path);
        return 1;
    }
    const std::unique_ptr<QWidget> window(loader->load(&file, nullptr));
    if (window == nullptr) {
        std::fprintf(stderr, "bare_panel: cannot build %s: %s\n", path, qPrintable(loader->errorString()));
        return 1;
    }
    window->show();
    return QApplication::exec();
}
