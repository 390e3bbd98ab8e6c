#pragma once

#include <QtCore/QMetaMethod>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace platform::qt {

// A window's delegate: a child object of the window (not a widget) that
// watches the window's close requests (the close button, close(), the
// application ending) and calls the delegate's window_will_close(QObject*)
// with the window, before the window handles the request.
class WindowDelegateLink final : public QObject {
    Q_OBJECT

public:
    // The window's link, made on first use.
    static WindowDelegateLink& of(QWidget* window);

    void set_delegate(QObject* delegate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowDelegateLink(QWidget* window);

    QWidget* window_;
    QPointer<QObject> delegate_;
    QMetaMethod method_;
};

}  // namespace platform::qt
