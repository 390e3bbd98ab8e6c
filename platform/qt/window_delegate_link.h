#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "platform/qt/host_view.h"

namespace platform::qt {

// A window's delegate: a child object of the window (not a widget) that
// watches the window's close requests (the close button, close(), the
// application ending) and calls the delegate's HostView::window_will_close
// with the window, before the window handles the request.
class WindowDelegateLink final : public QObject {
    Q_OBJECT

public:
    // The window's link, made on first use.
    static WindowDelegateLink& of(QWidget* window);

    // A delegate that is not a HostView hears nothing.
    void set_delegate(QWidget* delegate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowDelegateLink(QWidget* window);

    QWidget* window_;
    QPointer<HostView> delegate_;
};

}  // namespace platform::qt
