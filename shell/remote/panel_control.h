#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QWidget>

#include <functional>

#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"

class DialogView;

// The running panel as scripts reach it (the one-panel socket, D-Bus): its
// state read from the window, and changes made as the user makes them. A
// level is set on the slider (view tag 10) and the ring on the checkbox (view
// tag 20) the way a user's move changes them, so the control moves, its
// action sends the device exactly that control's messages (one step message
// per level step, one ring message), and the dialog then saves the values.
// A change that leaves a control as it was sends nothing. While the device
// is missing the values still change and are saved; the device gets them
// when it appears. Works without a status bar (the device's state then reads
// as none). Main thread only.
class PanelControl final : public QObject {
    Q_OBJECT

public:
    // `window` is the panel's loaded window; `quit` ends the panel as Quit does.
    PanelControl(QWidget* window, std::function<void()> quit, QObject* parent = nullptr);

    PanelState state() const;
    // Applies `request`, saves the changed values and answers the state after
    // it; a quit saves and then ends the panel on the next loop iteration.
    PanelState apply(const ControlRequest& request);
    // The answer line of a socket line, or empty when it is no request.
    QByteArray answer(const QByteArray& line);

signals:
    // After any change of the state: the level, the ring or the device's
    // status, whoever made it.
    void changed();

private:
    bool save();

    QPointer<QWidget> window_;
    QPointer<QAbstractSlider> slider_;
    QPointer<QAbstractButton> checkbox_;
    QPointer<DialogView> view_;
    std::function<void()> quit_;
};
