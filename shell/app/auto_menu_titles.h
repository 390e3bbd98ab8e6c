#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// The menu titles that name the application, made from its bundle name
// (CFBundleName in resources/bundle_info.json). The interface file names each
// by key in a menu's or action's "titleKey"; the interface loader reads the
// property of that name. Nothing is cached: each title reads the bundle
// information again, and the four others are made from name(), so a subclass
// that overrides name() changes them all.
class AutoMenuTitles : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)    // the application menu: "RiffTap Panel"
    Q_PROPERTY(QString about READ about CONSTANT)  // "About RiffTap Panel"
    Q_PROPERTY(QString hide READ hide CONSTANT)    // "Hide RiffTap Panel"
    Q_PROPERTY(QString quit READ quit CONSTANT)    // "Quit RiffTap Panel"
    Q_PROPERTY(QString help READ help CONSTANT)    // "RiffTap Panel Help"

public:
    // The bundle's CFBundleName unchanged; empty when the bundle has none.
    virtual QString name() const;
    QString about() const;
    QString hide() const;
    QString quit() const;
    QString help() const;
};
