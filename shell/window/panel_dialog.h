#pragma once

#include <QtCore/QObject>

#include <memory>

#include "framework/dialog_window.h"
#include "platform/window_services.h"

class MainDialog;
class QWidget;
class StatusLine;

// The panel's MainDialog, typed, for what drives the panel from outside its
// window (PanelControl): `make`, the factory both host views are given, makes
// the dialog with its status line and hands it to a PanelDialog, a child of
// its host view. `dialog()` is the dialog until the host view deletes it (its
// window closed), then none; `changed` is the dialog's `changed()` as a
// signal. Main thread only.
class PanelDialog final : public QObject {
    Q_OBJECT

public:
    // The dialog for the host view `host`, with its host set, its status line
    // attached and, when `host` is a view, its PanelDialog made.
    static std::unique_ptr<DialogWindow> make(platform::ViewRef host);
    // The PanelDialog of `window`'s host view, or none when `window` is none
    // or its host view was not made by `make`.
    static PanelDialog* of(const QWidget* window);

    MainDialog* dialog() const { return dialog_; }

signals:
    // After the level or the ring changed, whoever changed it, and after the
    // device's status changed (MainDialog::changed).
    void changed();

private:
    class Relay;

    PanelDialog(MainDialog& dialog, StatusLine* status_line, QObject* parent);

    MainDialog* dialog_;
};
