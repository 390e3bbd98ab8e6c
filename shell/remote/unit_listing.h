#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

#include "platform/midi_services.h"

class MainDialog;

// The units present, as --list prints them: each unit's id as shown
// (unit_text.h), its sequencer address and what its id is made of, in the
// order of the core's UnitList, and which one is driven. Plain values.
//
// On the one-panel socket it is the answer to the line "units", at most
// 4096 bytes with its '\n':
//   "units" (" " ID "," KIND "," ADDRESS "," ("0" | "1"))...
// with ID and ADDRESS (empty when there is none) as unit_word.h writes
// them, KIND the UnitIDKind's number, and 1 at the unit driven.
struct UnitListing {
    static constexpr int max_answer = 4096;

    struct Unit {
        QString id;
        QString address;  // "20:0", or empty when the MIDI system gives none
        UnitIDKind kind = kUnitIDClient;
        bool driven = false;
    };
    QList<Unit> units;

    // The units of `dialog` (MainDialog::units, driven_unit), each address
    // read from the MIDI system.
    static UnitListing of(const MainDialog& dialog);

    QByteArray to_answer() const;
    // The listing of an answer line (with or without its '\n'), or none.
    static std::optional<UnitListing> from_answer(const QByteArray& line);

    // One line per unit, each ending in '\n', its fields split by tabs: the
    // id, the address, "*" at the unit driven (empty elsewhere), and for an
    // id made of the client's name and number a note, in the user's
    // language, that it can change when the units are plugged in another
    // order; the driven mark's field is left off when nothing follows it.
    // Empty with no unit. Every part but the note is never translated.
    QString text() const;
    // [{"id": "RTP0001", "address": "20:0", "driven": true, "kind":
    // "serial-number"}, ...], "kind" being "serial-number", "port-path" or
    // "client" (an id that can change when units are plugged in another
    // order); [] with no unit. Never translated.
    QString json() const;

    // The reason a change that names `given` as its unit was refused: no
    // such unit, and the ids present. In the user's language.
    QString unknown_unit(const QString& given) const;
};
