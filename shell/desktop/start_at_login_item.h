#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class QAction;
class QMenu;

// A menu's "Start at Login" item, the same in the tray's menu and the
// window's: checkable, checked while the autostart entry turns the panel on
// (read again each time `menu` opens, so an entry made or removed by hand
// shows), and choosing it writes or removes the entry (autostart.h). When
// that fails, the reason is said on stderr and handed to `tell`, and the
// check mark shows what is so. Owned by `action`. Main thread only.
class StartAtLoginItem final : public QObject {
    Q_OBJECT

public:
    StartAtLoginItem(QAction* action, QMenu* menu, std::function<void(const QString&)> tell);

    // Sets the check mark from the entry now.
    void refresh();

private:
    void set(bool on);

    QAction* action_;
    std::function<void(const QString&)> tell_;
};
