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
// user's language (the device's name is never translated); while more than
// one unit is present, the line also names the unit driven (with_unit), and
// changes when the units present or the driven one change. It is the functor
// of the dialog's `status_changed()`, so the dialog owns it and it never
// outlives the dialog it reads. Main thread only; allocates only when the
// status or the units change.
class StatusLine final : public Functor {
public:
    // `label` may be none (a window without a status bar): then only the
    // stream is written. `dialog`, when given, is the dialog whose status
    // `status` is, which tells the units.
    StatusLine(const DeviceStatus& status, StatusLabel* label, std::FILE* stream, const MainDialog* dialog = nullptr);

    // The status changed: shows and writes its line.
    void invoke(int state) override;
    // The units present, the driven one or a value may have changed
    // (MainDialog::changed): shows and writes the line when it differs from
    // the one shown.
    void units_changed();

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
    // `line` (a text_of) with the driven unit, while more than one is
    // present (`count` above 1 and `number`, its place, 1 to `count`):
    //   "Connected to Velmorant RiffTap Pro (20:0) — RTP0002, 2 of 2 units"
    // with `unit` as shown (unit_text.h), never translated; else `line`.
    static QString with_unit(const QString& line, const QString& unit, int number, int count);
    // The line for `dialog`'s status and units: with_unit, or, while the
    // unit last chosen is away and others are present (none driven):
    //   "Looking for Velmorant RiffTap Pro\u2026 \u2014 RTP0002, the unit chosen, is not present"
    static QString text_of(const MainDialog& dialog);
    // The longest lines there are, with an address as long as the sequencer
    // gives ("255:255"). A line that names a unit is left out: the window
    // with one unit is as wide as ever, and a longer line ends in "…".
    static QStringList longest_lines();

    // Gives `dialog` a status line in the status bar of the window that holds
    // `host`, writing to standard error; before the dialog opens, so the
    // first status is shown too. Answers it (owned by the dialog).
    static StatusLine* attach(MainDialog& dialog, QWidget* host);

private:
    QString current() const;
    void show(const QString& text);

    const DeviceStatus& status_;
    const MainDialog* dialog_;
    QPointer<StatusLabel> label_;
    std::FILE* stream_;
    QString shown_;
};
