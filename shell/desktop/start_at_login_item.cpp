/*
 * Ties a checkable action to the autostart entry, which stays the only record of the state: a
 * choice changes the entry, then the check mark is read back from it.
 */
#include "shell/desktop/start_at_login_item.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <utility>

#include "platform/qt/stderr_line.h"
#include "shell/desktop/autostart.h"

StartAtLoginItem::StartAtLoginItem(QAction* action, QMenu* menu, std::function<void(const QString&)> tell)
    : QObject(action), action_(action), tell_(std::move(tell)) {
    action->setCheckable(true);
    // Uses triggered, which setChecked does not emit, so refresh can move the mark without writing
    // the entry.
    connect(action, &QAction::triggered, this, &StartAtLoginItem::set);
    if (menu != nullptr) connect(menu, &QMenu::aboutToShow, this, &StartAtLoginItem::refresh);
    refresh();
}

void StartAtLoginItem::refresh() { action_->setChecked(autostart::enabled()); }

void StartAtLoginItem::set(bool on) {
    QString error;
    if (!(on ? autostart::enable(&error) : autostart::disable(&error))) {
        platform::qt::say(error);
        if (tell_) tell_(error);
    }
    // Qt has already flipped the mark by now; reading the entry again puts it back if the change
    // failed.
    refresh();
}
