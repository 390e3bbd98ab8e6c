#pragma once

#include <QtCore/QString>

#include <string>
#include <string_view>

class UnitList;

// A unit's id as the panel shows it to people and to programs (the status
// line, the menu, --list, the socket, D-Bus): the id comes from the device
// (a USB serial number), so it is outside input. Its UTF-8 is read as such,
// a byte that is no UTF-8 becoming U+FFFD; a control character (U+0000 to
// U+001F, U+007F to U+009F) is written "\xNN" in hexadecimal capitals, so
// the id can neither end nor redraw a line it is printed on; a backslash
// stays one. The result is valid UTF-8 (a D-Bus string), and whoever reads
// it can give it back to name the unit (find).
namespace unit_text {

QString shown(std::string_view id);

// The index in `units` of the unit that `given` names: the one whose id is
// `given`'s UTF-8, else the one whose shown id is `given`; -1 for none.
int find(const UnitList& units, const QString& given);
// The id of the unit present that `given` names (find), or `given`'s UTF-8
// when none does: a unit not present now may still have stored values.
std::string id_of(const UnitList& units, std::string_view given);

}  // namespace unit_text
