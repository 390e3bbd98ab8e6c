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
// - its menu: show or hide the window, "Start at Login" (checkable, checked
//   while the autostart entry turns the panel on: read each time the menu
//   opens, so an entry made or removed by hand shows), and Quit.
// Without a tray on the desktop the icon shows nowhere and nothing fails;
// where Qt follows the tray (XEmbed), it appears once a tray starts.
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

    // Whether the desktop has a tray that shows the icon now.
    static bool available();

    // A message from the icon (a balloon or a notification, as the tray does it).
    void tell(const QString& text);

    QSystemTrayIcon& icon() { return icon_; }
    QMenu& menu() { return *menu_; }

private:
    void toggle_window();
    void refresh_menu();
    void set_start_at_login(bool on);

    QPointer<QWidget> window_;
    Actions actions_;
    std::unique_ptr<QMenu> menu_;
    QAction* show_hide_ = nullptr;
    QAction* start_at_login_ = nullptr;
    QSystemTrayIcon icon_;
};
