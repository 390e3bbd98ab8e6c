/*
 * Builds a tray icon and its menu around a window it does not own. Clicks and menu choices end in
 * the caller's actions, which do the showing, hiding and quitting; nothing here changes the window
 * directly. The window's state is read when needed rather than stored, so the menu text and the
 * click follow changes made elsewhere.
 */
#include "shell/desktop/panel_tray.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <utility>

#include "shell/desktop/start_at_login_item.h"
#include "shell/window/bundle_text.h"
#include "shell/window/status_label.h"

namespace {

// Qt counts a minimised window as visible, so both are tested: a minimised one gets "Show Window".
bool window_shown(const QWidget* window) { return window->isVisible() && !window->isMinimized(); }

}  // namespace

PanelTray::PanelTray(QWidget* window, Actions actions, QObject* parent)
    : QObject(parent), window_(window), actions_(std::move(actions)), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName(QStringLiteral("trayMenu"));
    show_hide_ = menu_->addAction(QString());
    show_hide_->setObjectName(QStringLiteral("trayShowHide"));
    connect(show_hide_, &QAction::triggered, this, &PanelTray::toggle_window);
    QAction* start_at_login = menu_->addAction(tr("Start at Login"));
    start_at_login->setObjectName(QStringLiteral("trayStartAtLogin"));
    // Not leaked: the item makes itself a child of its action, which the menu owns.
    new StartAtLoginItem(start_at_login, menu_.get(), [this](const QString& error) { tell(error); });
    menu_->addSeparator();
    QAction* quit = menu_->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("trayQuit"));
    connect(quit, &QAction::triggered, this, [this] {
        if (actions_.quit) actions_.quit();
    });
    connect(menu_.get(), &QMenu::aboutToShow, this, &PanelTray::refresh_menu);
    // The show/hide action was added with empty text; this gives it one before the menu first
    // opens.
    refresh_menu();

    icon_.setIcon(window->windowIcon());
    // The icon does not take ownership of the menu. icon_ is declared after menu_, so it is
    // destroyed first and never holds a dangling menu.
    icon_.setContextMenu(menu_.get());
    if (auto* status = window->findChild<StatusLabel*>()) {
        // The signal brings only later changes, so the present status is copied first.
        icon_.setToolTip(status->status());
        connect(status, &StatusLabel::shown, &icon_, &QSystemTrayIcon::setToolTip);
    } else {
        icon_.setToolTip(bundle_text("CFBundleName"));
    }
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the context click that opens the menu, must not toggle the
        // window.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) toggle_window();
    });
    icon_.show();
}

PanelTray::~PanelTray() { icon_.hide(); }

void PanelTray::tell(const QString& text) { icon_.showMessage(bundle_text("CFBundleName"), text, icon_.icon()); }

void PanelTray::toggle_window() {
    // The QPointer turns null when the window is destroyed, which may happen before this object
    // goes.
    if (window_ == nullptr) return;
    const auto& action = window_shown(window_) ? actions_.hide_window : actions_.show_window;
    if (action) action();
}

void PanelTray::refresh_menu() {
    const bool shown = window_ != nullptr && window_shown(window_);
    show_hide_->setText(shown ? tr("Hide Window") : tr("Show Window"));
}
