#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdio>

#include "device/device_status.h"
#include "framework/callback.h"
#include "shell/window/status_label.h"

class MainDialog;
class QWidget;

// Shows the device status in the window's status bar and writes the same
// line to a stream (standard error), each time the status changes, in the
// user's language (the device's name is never translated). It is
// the functor of the dialog's `status_changed()`, so the dialog owns it and it
// never outlives the status it reads. Main thread only; allocates only when
// the status changes.
class StatusLine final : public Functor {
public:
    // `label` may be none (a window without a status bar): then only the
    // stream is written.
    StatusLine(const DeviceStatus& status, StatusLabel* label, std::FILE* stream);

    void invoke(int state) override;

    // The line for `status`, translated; empty before the first update:
    //   no sequencer  "No MIDI sequencer: load the snd-seq module"
    //   looking       "Looking for Velmorant RiffTap Pro…"
    //   connected     "Connected to Velmorant RiffTap Pro (20:0)", without the
    //                 brackets when the device has no address to give
    //   refusing      "Velmorant RiffTap Pro does not accept messages"
    //   busy          "Velmorant RiffTap Pro is in use by jackd (pid 812)",
    //                 or "… is in use by another program" when the holder
    //                 has no id above 0 or no name (never translated)
    static QString text_of(const DeviceStatus& status);
    // The same for a status given as its state, address ("20:0", or empty)
    // and holder (process id, as DeviceStatus::holder_pid, and name).
    static QString text_of(DeviceStatus::State state, const QString& address, int holder_pid = -1,
                           const QString& holder_name = {});
    // The longest lines there are, with an address as long as the sequencer
    // gives ("255:255").
    static QStringList longest_lines();

    // Gives `dialog` a status line in the status bar of the window that holds
    // `host`, writing to standard error; before the dialog opens, so the
    // first status is shown too.
    static void attach(MainDialog& dialog, QWidget* host);

private:
    const DeviceStatus& status_;
    QPointer<StatusLabel> label_;
    std::FILE* stream_;
};
