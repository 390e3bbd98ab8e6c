#include "shell/window/panel_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "device/main_dialog.h"
#include "platform/qt/qt_handles.h"
#include "shell/window/status_line.h"

// The functor of the dialog's `changed()`: owned by the dialog, so it ends
// with it, and the PanelDialog then reads none. The status line, also the
// dialog's, learns first of a change of the units.
class PanelDialog::Relay final : public Functor {
public:
    Relay(PanelDialog* panel, StatusLine* status_line) : panel_(panel), status_line_(status_line) {}
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    ~Relay() override {
        if (panel_ != nullptr) panel_->dialog_ = nullptr;
    }

    void invoke(int value) override {
        static_cast<void>(value);
        if (status_line_ != nullptr) status_line_->units_changed();
        if (panel_ != nullptr) emit panel_->changed();
    }

private:
    QPointer<PanelDialog> panel_;
    StatusLine* status_line_;
};

PanelDialog::PanelDialog(MainDialog& dialog, StatusLine* status_line, QObject* parent)
    : QObject(parent), dialog_(&dialog) {
    dialog.changed().set_functor(std::make_unique<Relay>(this, status_line));
}

std::unique_ptr<DialogWindow> PanelDialog::make(platform::ViewRef host) {
    auto dialog = std::make_unique<MainDialog>();
    dialog->host = host;
    QWidget* const view = platform::qt::widget(host);
    StatusLine* const status_line = StatusLine::attach(*dialog, view);
    // A child of the host view, which deletes it.
    if (view != nullptr) new PanelDialog(*dialog, status_line, view);
    return dialog;
}

PanelDialog* PanelDialog::of(const QWidget* window) {
    return window == nullptr ? nullptr : window->findChild<PanelDialog*>();
}
