#include "shell/desktop/panel_tray.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <utility>

#include "platform/qt/stderr_line.h"
#include "shell/desktop/autostart.h"
#include "shell/window/bundle_text.h"
#include "shell/window/status_label.h"

namespace {

bool window_shown(const QWidget* window) { return window->isVisible() && !window->isMinimized(); }

}  // namespace

PanelTray::PanelTray(QWidget* window, Actions actions, QObject* parent)
    : QObject(parent), window_(window), actions_(std::move(actions)), menu_(std::make_unique<QMenu>()) {
    menu_->setObjectName(QStringLiteral("trayMenu"));
    show_hide_ = menu_->addAction(QString());
    show_hide_->setObjectName(QStringLiteral("trayShowHide"));
    connect(show_hide_, &QAction::triggered, this, &PanelTray::toggle_window);
    start_at_login_ = menu_->addAction(tr("Start at Login"));
    start_at_login_->setObjectName(QStringLiteral("trayStartAtLogin"));
    start_at_login_->setCheckable(true);
    connect(start_at_login_, &QAction::triggered, this, &PanelTray::set_start_at_login);
    menu_->addSeparator();
    QAction* quit = menu_->addAction(tr("Quit"));
    quit->setObjectName(QStringLiteral("trayQuit"));
    connect(quit, &QAction::triggered, this, [this] {
        if (actions_.quit) actions_.quit();
    });
    connect(menu_.get(), &QMenu::aboutToShow, this, &PanelTray::refresh_menu);
    refresh_menu();

    icon_.setIcon(window->windowIcon());
    icon_.setContextMenu(menu_.get());
    if (auto* status = window->findChild<StatusLabel*>()) {
        icon_.setToolTip(status->status());
        connect(status, &StatusLabel::shown, &icon_, &QSystemTrayIcon::setToolTip);
    } else {
        icon_.setToolTip(bundle_text("CFBundleName"));
    }
    connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) toggle_window();
    });
    icon_.show();
}

PanelTray::~PanelTray() { icon_.hide(); }

bool PanelTray::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void PanelTray::tell(const QString& text) { icon_.showMessage(bundle_text("CFBundleName"), text, icon_.icon()); }

void PanelTray::toggle_window() {
    if (window_ == nullptr) return;
    const auto& action = window_shown(window_) ? actions_.hide_window : actions_.show_window;
    if (action) action();
}

void PanelTray::refresh_menu() {
    const bool shown = window_ != nullptr && window_shown(window_);
    show_hide_->setText(shown ? tr("Hide Window") : tr("Show Window"));
    start_at_login_->setChecked(autostart::enabled());
}

void PanelTray::set_start_at_login(bool on) {
    QString error;
    if (!(on ? autostart::enable(&error) : autostart::disable(&error))) {
        platform::qt::say(error);
        tell(error);
    }
    start_at_login_->setChecked(autostart::enabled());
}
