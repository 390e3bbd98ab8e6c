/*
 * Lists the units present in three forms: a socket line, tabbed text and JSON. of() takes a
 * snapshot of the dialog's units, and the other methods work on that copy alone, so a listing
 * parsed by from_answer prints just like one made in the panel. The socket line carries the kind
 * as a number; only the JSON uses the words of the table.
 */
#include "shell/remote/unit_listing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <array>
#include <utility>

#include "device/main_dialog.h"
#include "device/unit_list.h"
#include "shell/remote/json_text.h"
#include "shell/remote/unit_word.h"
#include "shell/window/unit_text.h"

namespace {

constexpr std::array<std::pair<UnitIDKind, const char*>, 3> kind_words = {{
    {kUnitIDSerialNumber, "serial-number"},
    {kUnitIDPortPath, "port-path"},
    {kUnitIDClient, "client"},
}};

const char* word_of(UnitIDKind kind) {
    for (const auto& [known, word] : kind_words) {
        if (known == kind) return word;
    }
    return "client";
}

// The address starts as null and the call's own result is not looked at, so an endpoint without an
// address relies on the text conversion giving an empty string. The text is a copy, so the
// property string can be released before returning.
QString address_of(MIDIEndpointRef destination) {
    StringRef address = nullptr;
    MIDIObjectGetStringProperty(destination, kMIDIPropertyAddress, &address);
    QString text = QString::fromUtf8(platform::string_utf8(address));
    platform::string_release(address);
    return text;
}

}  // namespace

UnitListing UnitListing::of(const MainDialog& dialog) {
    UnitListing listing;
    const UnitList& present = dialog.units();
    for (int i = 0; i < present.count(); ++i) {
        // The driven unit is matched by its index, so an index of -1 marks none.
        listing.units.append(Unit{unit_text::shown(present[i].id), address_of(present[i].destination), present[i].kind,
                                  i == dialog.driven_unit()});
    }
    return listing;
}

QByteArray UnitListing::to_answer() const {
    QByteArray line = QByteArrayLiteral("units");
    for (const Unit& unit : units) {
        // Id and address are encoded so that neither can hold a space or a comma, which separate
        // units and fields: "20:0" travels as "20%3A0".
        line += ' ' + unit_word::encode(unit.id) + ',' + QByteArray::number(static_cast<int>(unit.kind)) + ',' +
                unit_word::encode(unit.address) + (unit.driven ? ",1" : ",0");
    }
    return line + '\n';
}

std::optional<UnitListing> UnitListing::from_answer(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    // Splitting an empty line still gives one empty word, so the first word exists. "units" alone
    // is a valid listing with no unit.
    if (words.constFirst() != "units") return std::nullopt;
    UnitListing listing;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QList<QByteArray> fields = words.at(i).split(',');
        if (fields.size() != 4) return std::nullopt;
        const std::optional<QString> id = unit_word::decode(fields.at(0));
        // decode() refuses an empty word, but an empty address is allowed here, so it is handled
        // first. An empty id stays an error.
        const std::optional<QString> address =
            fields.at(2).isEmpty() ? std::optional<QString>(QString()) : unit_word::decode(fields.at(2));
        bool number = false;
        const int kind = fields.at(1).toInt(&number);
        // The range is checked before the number is cast, so the enum holds a listed kind; this
        // needs the serial number's kind to be the lowest and the client's the highest.
        if (!id || !address || !number || kind < kUnitIDSerialNumber || kind > kUnitIDClient ||
            (fields.at(3) != "0" && fields.at(3) != "1")) {
            return std::nullopt;
        }
        listing.units.append(Unit{*id, *address, static_cast<UnitIDKind>(kind), fields.at(3) == "1"});
    }
    return listing;
}

QString UnitListing::text() const {
    QString lines;
    for (const Unit& unit : units) {
        // The mark's field is kept, even empty, when a note follows, so that the note is the
        // fourth field on its line. Without a note, an undriven unit ends after its address.
        QStringList fields = {unit.id, unit.address, unit.driven ? QStringLiteral("*") : QString()};
        if (unit.kind == kUnitIDClient) {
            fields << QCoreApplication::translate(
                "UnitListing",
                "(an id made of the client's number: it can change when the units are plugged in "
                "another order)");
        } else if (!unit.driven) {
            fields.removeLast();
        }
        lines += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return lines;
}

QString UnitListing::json() const {
    QStringList objects;
    for (const Unit& unit : units) {
        // One arg call fills the four places in a single pass, so a "%1" inside an id is left as
        // it is.
        objects << QStringLiteral("{\"id\": %1, \"address\": %2, \"driven\": %3, \"kind\": \"%4\"}")
                       .arg(json_string(unit.id), json_string(unit.address),
                            unit.driven ? QLatin1String("true") : QLatin1String("false"),
                            QLatin1String(word_of(unit.kind)));
    }
    return QLatin1Char('[') + objects.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString UnitListing::unknown_unit(const QString& given) const {
    // The given id is put in the same shown form as the ids it is listed beside.
    const QString named = unit_text::shown(given.toStdString());
    if (units.isEmpty()) {
        //: %1 is a unit's id as the user gave it.
        return QCoreApplication::translate("UnitListing", "no unit %1 is known, and none is present").arg(named);
    }
    QStringList ids;
    for (const Unit& unit : units) ids << unit.id;
    //: %1 is a unit's id as the user gave it, %2 the ids of the units present, separated by commas.
    return QCoreApplication::translate("UnitListing", "no unit %1 is known; the units present are %2")
        .arg(named, ids.join(QStringLiteral(", ")));
}
