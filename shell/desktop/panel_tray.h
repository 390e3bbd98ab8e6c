#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;

// The panel's icon in the desktop's system tray, for the life of the window
// (Qt's QSystemTrayIcon: a StatusNotifierItem where the desktop has a host for
// them, an XEmbed icon in the tray otherwise):
// - its icon is the window's, its tooltip the status line, following it;
// - a click shows the window when it is hidden (or minimised) and hides it
//   when it is shown;
// - its menu: show or hide the window, "Start at Login" (StartAtLoginItem),
//   and Quit.
// Without a tray on the desktop the icon shows nowhere and nothing fails;
// where Qt follows the tray (XEmbed), it appears once a tray starts (see
// TrayPresence for the StatusNotifierItem's case).
// Main thread only.
class PanelTray final : public QObject {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> show_window;
        std::function<void()> hide_window;
        std::function<void()> quit;
    };

    PanelTray(QWidget* window, Actions actions, QObject* parent = nullptr);
    ~PanelTray() override;
    PanelTray(const PanelTray&) = delete;
    PanelTray& operator=(const PanelTray&) = delete;

    // A message from the icon (a balloon or a notification, as the tray does it).
    void tell(const QString& text);

    QSystemTrayIcon& icon() { return icon_; }
    QMenu& menu() { return *menu_; }

private:
    void toggle_window();
    void refresh_menu();

    QPointer<QWidget> window_;
    Actions actions_;
    std::unique_ptr<QMenu> menu_;
    QAction* show_hide_ = nullptr;
    QSystemTrayIcon icon_;
};
