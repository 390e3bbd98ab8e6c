/*
 * Carries each status change to the window's label and a stream; attach() connects the two to the
 * dialog.
 */
#include "shell/status_line.h"

#include <QtWidgets/QStatusBar>

#include "device/main_dialog.h"

void StatusLabel::show_status(const QString& text) {
    setText(text);
    emit shown(text);
}

StatusLine::StatusLine(const DeviceStatus& status, StatusLabel* label, std::FILE* stream)
    : status_(status), label_(label), stream_(stream) {}

void StatusLine::invoke(int state) {
    static_cast<void>(state);
    // The guarded pointer turns null when the label is deleted with its window, and the stream is
    // still written.
    if (label_ != nullptr) label_->show_status(QString::fromUtf8(status_.text()));
    std::fprintf(stream_, "%s\n", status_.text());
    // Flushed so that each line arrives at once even when the stream is buffered.
    std::fflush(stream_);
}

void StatusLine::attach(MainDialog& dialog, QWidget* host) {
    StatusLabel* label = nullptr;
    if (auto* bar = host == nullptr ? nullptr : host->window()->findChild<QStatusBar*>()) {
        label = new StatusLabel(bar);
        label->setObjectName(QStringLiteral("statusLine"));
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(16, 0, 0, 2);  // in line with the controls
        bar->addWidget(label, 1);
    }
    dialog.status.changed().set_functor(new StatusLine(dialog.status, label, stderr));
}
