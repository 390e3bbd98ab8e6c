#include "shell/window/status_line.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QStatusBar>

#include <memory>
#include <utility>

#include "device/main_dialog.h"
#include "device/unit_list.h"
#include "shell/window/unit_text.h"

StatusLine::StatusLine(const DeviceStatus& status, StatusLabel* label, std::FILE* stream, const MainDialog* dialog)
    : status_(status), dialog_(dialog), label_(label), stream_(stream) {}

QString StatusLine::text_of(const DeviceStatus& status) {
    return text_of(status.state(), QString::fromUtf8(status.address()), status.holder_pid(),
                   QString::fromUtf8(status.holder_name()));
}

QString StatusLine::text_of(DeviceStatus::State state, const QString& address, int holder_pid,
                            const QString& holder_name) {
    const QString device = QString::fromLatin1(device_name);
    switch (state) {
        case DeviceStatus::State::none: return {};
        case DeviceStatus::State::no_sequencer:
            return QCoreApplication::translate("StatusLine", "No MIDI sequencer: load the snd-seq module");
        case DeviceStatus::State::looking:
            //: %1 is the device's name, never translated.
            return QCoreApplication::translate("StatusLine", "Looking for %1\u2026").arg(device);
        case DeviceStatus::State::refusing:
            //: %1 is the device's name, never translated.
            return QCoreApplication::translate("StatusLine", "%1 does not accept messages").arg(device);
        case DeviceStatus::State::busy:
            if (holder_pid > 0 && !holder_name.isEmpty()) {
                //: %1 is the device's name, %2 the name of the program that holds it (as "jackd"), neither
                //: translated; %3 its process id.
                return QCoreApplication::translate("StatusLine", "%1 is in use by %2 (pid %3)")
                    .arg(device, holder_name, QString::number(holder_pid));
            }
            //: %1 is the device's name, never translated.
            return QCoreApplication::translate("StatusLine", "%1 is in use by another program").arg(device);
        case DeviceStatus::State::connected: break;
    }
    //: %1 is the device's name, never translated.
    if (address.isEmpty()) return QCoreApplication::translate("StatusLine", "Connected to %1").arg(device);
    //: %1 is the device's name, never translated; %2 its sequencer address, as "20:0".
    return QCoreApplication::translate("StatusLine", "Connected to %1 (%2)").arg(device, address);
}

QString StatusLine::with_unit(const QString& line, const QString& unit, int number, int count) {
    if (count < 2 || number < 1 || number > count || line.isEmpty()) return line;
    //: %1 is the device's status ("Connected to Velmorant RiffTap Pro (20:0)"), %2 the id of the unit it
    //: drives (as "RTP0002", never translated), %3 its place among the %4 units of the device present.
    return QCoreApplication::translate("StatusLine", "%1 \u2014 %2, %3 of %4 units")
        .arg(line, unit, QString::number(number), QString::number(count));
}

QString StatusLine::text_of(const MainDialog& dialog) {
    const UnitList& units = dialog.units();
    const int driven = dialog.driven_unit();
    QString line = text_of(dialog.status());
    if (driven < 0 && units.count() > 0 && !dialog.chosen_unit().empty() &&
        dialog.status().state() == DeviceStatus::State::looking) {
        //: %1 is the device's status ("Looking for Velmorant RiffTap Pro…"), %2 the id of the unit last chosen
        //: (as "RTP0002", never translated), which the panel waits for while other units are present.
        return QCoreApplication::translate("StatusLine", "%1 \u2014 %2, the unit chosen, is not present")
            .arg(line, unit_text::shown(dialog.chosen_unit()));
    }
    if (units.count() < 2 || driven < 0 || driven >= units.count()) return line;
    return with_unit(line, unit_text::shown(units[driven].id), driven + 1, units.count());
}

QStringList StatusLine::longest_lines() {
    // The longest address the sequencer gives: client and port 255.
    const QString widest_address = QStringLiteral("255:255");
    QStringList lines;
    for (const DeviceStatus::State state :
         {DeviceStatus::State::no_sequencer, DeviceStatus::State::looking, DeviceStatus::State::refusing,
          DeviceStatus::State::connected, DeviceStatus::State::busy}) {
        lines << text_of(state, widest_address);
    }
    // The longest holder there is: a 15-byte program name and the largest
    // process id Linux gives (2^22).
    lines << text_of(DeviceStatus::State::busy, {}, 4194304, QStringLiteral("WWWWWWWWWWWWWWW"));
    return lines;
}

void StatusLine::invoke(int state) {
    static_cast<void>(state);
    show(current());
}

void StatusLine::units_changed() {
    // Before the first status there is no line to amend.
    if (status_.state() == DeviceStatus::State::none) return;
    if (const QString text = current(); text != shown_) show(text);
}

QString StatusLine::current() const { return dialog_ == nullptr ? text_of(status_) : text_of(*dialog_); }

void StatusLine::show(const QString& text) {
    shown_ = text;
    if (label_ != nullptr) label_->show_status(text);
    std::fprintf(stream_, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream_);
}

StatusLine* StatusLine::attach(MainDialog& dialog, QWidget* host) {
    StatusLabel* label = nullptr;
    if (auto* bar = host == nullptr ? nullptr : host->window()->findChild<QStatusBar*>()) {
        label = new StatusLabel(bar);
        label->setObjectName(QStringLiteral("statusLine"));
        label->setTextFormat(Qt::PlainText);
        label->setContentsMargins(16, 0, 0, 2);  // in line with the controls
        label->reserve(longest_lines());
        bar->addWidget(label, 1);
    }
    auto line = std::make_unique<StatusLine>(dialog.status(), label, stderr, &dialog);
    StatusLine* const attached = line.get();
    dialog.status_changed().set_functor(std::move(line));
    return attached;
}
