#include "shell/window/panel_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "device/main_dialog.h"
#include "platform/qt/qt_handles.h"
#include "shell/window/status_line.h"

// The functor of the dialog's `changed()`: owned by the dialog, so it ends
// with it, and the PanelDialog then reads none.
class PanelDialog::Relay final : public Functor {
public:
    explicit Relay(PanelDialog* panel) : panel_(panel) {}
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    ~Relay() override {
        if (panel_ != nullptr) panel_->dialog_ = nullptr;
    }

    void invoke(int value) override {
        static_cast<void>(value);
        if (panel_ != nullptr) emit panel_->changed();
    }

private:
    QPointer<PanelDialog> panel_;
};

PanelDialog::PanelDialog(MainDialog& dialog, QObject* parent) : QObject(parent), dialog_(&dialog) {
    dialog.changed().set_functor(std::make_unique<Relay>(this));
}

std::unique_ptr<DialogWindow> PanelDialog::make(platform::ViewRef host) {
    auto dialog = std::make_unique<MainDialog>();
    dialog->host = host;
    QWidget* const view = platform::qt::widget(host);
    StatusLine::attach(*dialog, view);
    if (view != nullptr) new PanelDialog(*dialog, view);  // a child of the host view, which deletes it
    return dialog;
}

PanelDialog* PanelDialog::of(const QWidget* window) {
    return window == nullptr ? nullptr : window->findChild<PanelDialog*>();
}
