#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

#include <cstdio>

#include "device/device_status.h"
#include "framework/callback.h"

class MainDialog;

// The status bar's label of the status line ("statusLine"), which also tells
// whoever else shows the status (the tray icon's tooltip) each new line. A
// line too long for the label's width ends in "…", with the whole line as
// the label's tooltip; it never pushes the window wider. It also tells
// assistive technology: a screen reader hears each new line (a name change of
// the label; from Qt 6.8 on, an announcement as well).
class StatusLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Shows `text` and emits `shown` with it.
    void show_status(const QString& text);
    // The whole line, as last shown.
    const QString& status() const { return status_; }

    // The lines this label should have room for at its preferred width (the
    // longest the status line says), beside the line it shows.
    void reserve(const QStringList& lines);

    // Wide enough for the longest reserved line or the line shown; content
    // with less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void shown(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    // The widest reserved line in pixels, measured once per font: layouts ask
    // for the size hint many times, and each measure shapes every line.
    int reserved_width() const;

    QString status_;
    QStringList reserved_;
    mutable int reserved_width_ = -1;  // -1: not measured for the current font
};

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
    static QString text_of(const DeviceStatus& status);
    // The same for a status given as its state and address ("20:0", or empty).
    static QString text_of(DeviceStatus::State state, const QString& address);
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
