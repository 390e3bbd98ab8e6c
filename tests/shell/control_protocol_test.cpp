// The socket's request and answer lines between a script and the running
// panel: what the panel accepts, what it refuses, and the state and the
// units a script reads back, including what it prints, with unit ids as
// hostile as a device may give; and the activation tokens a second launch's
// raise request carries.
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "device/main_dialog.h"
#include "device/unit_list.h"
#include "platform/memory/memory_midi.h"
#include "shell/desktop/activation_token.h"
#include "shell/guard/local_line_client.h"
#include "shell/guard/local_line_server.h"
#include "shell/remote/control_request.h"
#include "shell/remote/panel_state.h"
#include "shell/remote/unit_listing.h"
#include "shell/remote/unit_word.h"
#include "shell/window/unit_text.h"

namespace {

// Each codec here is exercised in both directions: an object is written to its line, the line is
// read back, and the outcome is compared with literal text or with the original. Tables of cases
// drive many of the tests, the row's name marking a failure. The listing tests take their units
// from the in-memory MIDI system through a dialog, so their fixture resets that system around each
// test. The last test changes the process environment and has to undo it before it ends.
struct LineCase {
    const char* name;
    const char* line;
    bool accepted;
    int mix_from_12;  // the level the request makes of 12
    // The ring starts as on, so a request without a ring part leaves this true, while both "off"
    // and "toggle" turn it false.
    bool ring_from_on;
    bool quit;
    // The id after percent-decoding, not as it stands in the line. Rows without a unit omit it,
    // and the test then expects the request's unit to be empty.
    const char* unit = "";
};

// GoogleTest appends this to the test's name, so row names must be unique within the suite and
// hold only letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<LineCase>& tested) { return tested.param.name; }

class RequestLine : public ::testing::TestWithParam<LineCase> {};

// Parses the row's line, applies the request to a level of 12 and a ring that is on, then writes
// the request out and parses that again.
TEST_P(RequestLine, IsReadAsTheChangeItNames) {
    const LineCase& c = GetParam();
    const std::optional<ControlRequest> request = ControlRequest::from_line(QByteArray(c.line));
    ASSERT_EQ(request.has_value(), c.accepted);
    // A refused row is finished here, so its remaining columns are mere fillers and are not
    // compared with anything.
    if (!request) return;
    // A request without a mix part must hand back the 12 it was given; a step is added to it and
    // held within 0 to 32.
    EXPECT_EQ(request->mix_from(12), c.mix_from_12);
    EXPECT_EQ(request->ring_from(1), c.ring_from_on ? 1 : 0);
    EXPECT_EQ(request->quit, c.quit);
    EXPECT_EQ(request->unit, c.unit);
    // What the command line sends reads back as the same request.
    const std::optional<ControlRequest> again = ControlRequest::from_line(request->to_line());
    ASSERT_TRUE(again.has_value());
    // The two written lines are compared with each other, not with the row's own line, so the
    // writer is free to spell a request differently from the script that sent it.
    EXPECT_EQ(again->to_line(), request->to_line());
}

// Steps and absolute levels have different limits. A step may run from -999 to +999 and is clamped
// once applied: 12 + 3 gives 15, 12 + 999 stops at 32 and 12 - 999 stops at 0. An absolute level
// above 32 is refused instead of clamped, and so is a step of +1000. One bad part refuses the
// whole line: an empty value, a part given twice, an unknown word, a second space between words or
// a percent escape that is cut short.
INSTANTIATE_TEST_SUITE_P(
    Lines, RequestLine,
    ::testing::Values(LineCase{"status_only", "control", true, 12, true, false},
                      LineCase{"level", "control mix=5", true, 5, true, false},
                      LineCase{"level_top", "control mix=32", true, 32, true, false},
                      LineCase{"step_up", "control mix=+3", true, 15, true, false},
                      LineCase{"step_down", "control mix=-3", true, 9, true, false},
                      LineCase{"step_past_the_top", "control mix=+999", true, 32, true, false},
                      LineCase{"step_past_the_bottom", "control mix=-999", true, 0, true, false},
                      LineCase{"ring_off", "control ring=off", true, 12, false, false},
                      LineCase{"ring_toggle", "control ring=toggle", true, 12, false, false},
                      LineCase{"all_together", "control mix=+1 ring=on quit", true, 13, true, true},
                      LineCase{"unit", "control unit=RTP0002 mix=5", true, 5, true, false, "RTP0002"},
                      LineCase{"unit_with_spaces", "control unit=Velmorant%20RiffTap%20Pro%20%28client%2024%29", true,
                               12, true, false, "Velmorant RiffTap Pro (client 24)"},
                      LineCase{"empty_unit", "control unit= mix=5", false, 0, false, false},
                      LineCase{"unit_cut_short", "control unit=RTP%2", false, 0, false, false},
                      LineCase{"unit_twice", "control unit=A unit=B", false, 0, false, false},
                      LineCase{"level_out_of_range", "control mix=33", false, 0, false, false},
                      LineCase{"step_too_long", "control mix=+1000", false, 0, false, false},
                      LineCase{"no_number", "control mix=x", false, 0, false, false},
                      LineCase{"empty_level", "control mix=", false, 0, false, false},
                      LineCase{"sign_alone", "control mix=+", false, 0, false, false},
                      LineCase{"unknown_ring", "control ring=maybe", false, 0, false, false},
                      LineCase{"level_twice", "control mix=1 mix=2", false, 0, false, false},
                      LineCase{"unknown_word", "control louder", false, 0, false, false},
                      LineCase{"double_space", "control  mix=1", false, 0, false, false},
                      LineCase{"other_request", "raise", false, 0, false, false},
                      LineCase{"empty", "", false, 0, false, false}),
    case_name);

// Covers the setters that take text directly. A refused value must return false and also leave the
// field as it was, so that a caller can't send a half-set request.
TEST(ControlRequest, CommandLineValuesOutOfRangeSetNothing) {
    for (const char* value : {"33", "-1000", "+1000", "1.5", " 1", "0x1", ""}) {
        // A fresh request for each value, so that nothing set by one value can show up in the
        // check of the next.
        ControlRequest request;
        EXPECT_FALSE(request.set_mix(QString::fromLatin1(value))) << value;
        EXPECT_FALSE(request.mix.has_value()) << value;
    }
    ControlRequest request;
    // The ring words are case-sensitive: "on" is accepted in a request line, "ON" is not. After
    // the refusal the ring must still be at keep, which asks for no change.
    EXPECT_FALSE(request.set_ring(QStringLiteral("ON")));
    EXPECT_EQ(request.ring, ControlRequest::Ring::keep);
}

// A device's serial number is outside input: whatever bytes it holds, the
// socket's word carries it whole, and what is shown can neither break a
// line nor the JSON, and stays valid UTF-8.
TEST(UnitId, AnyIdCrossesTheSocketWholeAndIsShownHarmlessly) {
    // Some literals are split in two because a C++ hex escape takes every hex digit that follows:
    // "\x9b1m" in one piece would read the 1 as part of the escape. Control characters are shown
    // as a backslash, an x and two hex digits of the code point, so the two bytes C2 9B, which are
    // U+009B, become \x9B. Bytes that are not UTF-8 become one U+FFFD each here, and a backslash
    // already in the id stays as it is.
    const struct {
        const char* name;
        std::string id;
        const char* shown;
    } cases[] = {
        {"a serial number", "RTP0001", "RTP0001"},
        {"a port path", "usb-dummy_hcd.1-1", "usb-dummy_hcd.1-1"},
        {"the socket's separators", "a b,c/d%e=f", "a b,c/d%e=f"},
        {"not ASCII", "Ger\xc3\xa4t", "Ger\u00e4t"},
        {"an escape sequence and a newline", "A\x1b[2J\nB\x7f", "A\\x1B[2J\\x0AB\\x7F"},
        {"a C1 control",
         "A\xc2\x9b"
         "1m",
         "A\\x9B1m"},
        {"no UTF-8",
         "A\xff\xfe"
         "B",
         "A\ufffd\ufffdB"},
        {"a backslash", "A\\x41", "A\\x41"},
    };
    for (const auto& c : cases) {
        const QString shown = unit_text::shown(c.id);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.name;
        // The word is made from the shown text, not from the raw id, so what crosses the socket is
        // already free of control characters.
        const QByteArray word = unit_word::encode(shown);
        // The encoded word must avoid the space, comma and slash that separate fields on the
        // lines, as well as any byte outside ASCII. The cast matters because isalnum is undefined
        // for negative values, which a plain char may hold.
        for (const char byte : word)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(byte)) || std::strchr("_.-%", byte)) << c.name;
        // Decode returns an optional, so a refused word fails this comparison just as a wrong one
        // does.
        EXPECT_EQ(unit_word::decode(word), shown) << c.name;
    }
    // The longest id, every byte escaped, still fits a request with every part.
    ControlRequest request;
    // A space takes three bytes once escaped, so these 63 characters fill 189 bytes of the line.
    // 63 is the longest id accepted: 64 characters are refused below, and so is an empty id.
    ASSERT_TRUE(request.set_unit(QString(63, u' ')));
    EXPECT_FALSE(ControlRequest().set_unit(QString(64, u'x')));
    EXPECT_FALSE(ControlRequest().set_unit(QString()));
    // The remaining parts are given long spellings too: a signed three-digit step, "toggle" and
    // "quit".
    request.mix = -999;
    request.mix_relative = true;
    request.ring = ControlRequest::Ring::toggle;
    request.quit = true;
    // The bound is strict and counts one byte beyond the line itself, so a change to the id limit
    // or to the request's wording has to keep that margin under the server's limit.
    EXPECT_LT(request.to_line().size() + 1, LocalLineServer::max_line);
    ASSERT_TRUE(ControlRequest::from_line(request.to_line()).has_value());
    EXPECT_EQ(ControlRequest::from_line(request.to_line())->unit, std::string(63, ' '));
    // Decoding is strict: it refuses an empty word, an escape that is cut short or not
    // hexadecimal, and any raw byte that encoding would have escaped, such as a space, a comma, a
    // slash or a byte outside ASCII.
    for (const char* word : {"", "%", "%4", "%G0", "a b", "a,b", "a/b", "\xc3\xa4"}) {
        EXPECT_FALSE(unit_word::decode(word).has_value()) << word;
    }
}

// Compares one connected state with its exact line, JSON and text, then sends an unsaved one
// through the round trip.
TEST(PanelState, AnswerLineReadsBackAsTheState) {
    PanelState connected;
    connected.state = DeviceStatus::State::connected;
    connected.address = QStringLiteral("20:0");
    connected.mix = 12;
    connected.ring = true;
    // The fields go by position: the state, the mix, the ring as 1 or 0, then the address. The
    // closing newline is part of the answer.
    EXPECT_EQ(connected.to_answer(), QByteArray("ok connected 12 1 20:0\n"));
    const std::optional<PanelState> read = PanelState::from_answer(connected.to_answer());
    ASSERT_TRUE(read.has_value());
    // The device's name is not on the line; the reader adds it and puts the address in brackets
    // after it. The unit is null because none was set.
    EXPECT_EQ(read->json(),
              QString::fromLatin1(
                  "{\"connected\": true, \"device\": \"Velmorant RiffTap Pro (20:0)\", "
                  "\"unit\": null, \"mix\": 12, \"ring\": true, \"state\": \"connected\", \"holder\": null}"));
    EXPECT_EQ(read->text(), QStringLiteral("Connected to Velmorant RiffTap Pro (20:0); mix 12; ring on"));

    PanelState missing;
    missing.state = DeviceStatus::State::looking;
    missing.mix = 0;
    // The unsaved mark must survive the line, though neither the JSON nor the text expected below
    // mentions it.
    missing.saved = false;
    const std::optional<PanelState> unsaved = PanelState::from_answer(missing.to_answer());
    ASSERT_TRUE(unsaved.has_value());
    EXPECT_FALSE(unsaved->saved);
    EXPECT_EQ(
        unsaved->json(),
        QString::fromLatin1("{\"connected\": false, \"device\": null, \"unit\": null, \"mix\": 0, \"ring\": false, "
                            "\"state\": \"looking\", \"holder\": null}"));
    EXPECT_EQ(unsaved->text(), QStringLiteral("Looking for Velmorant RiffTap Pro\u2026; mix 0; ring off"));
}

// The holder follows the ring as a pid and then a name. The name comes last and runs to the end of
// the line, which is how "Web "C\x" keeps its space without any escaping.
TEST(PanelState, ABusyDeviceCarriesItsHolderOnTheAnswerLineInTheJsonAndInTheText) {
    const struct {
        const char* name;
        int pid;
        const char* holder;
        QByteArray line;
        // Quotes and backslashes travel raw on the line and are escaped only here, in the JSON. A
        // pid of 0 stands for a holder that is not known: the JSON then has null and the text says
        // "another program".
        const char* json_holder;
        const char* text;
    } cases[] = {
        {"named", 812, "jackd", "ok busy 12 1 812 jackd\n", "{\"pid\": 812, \"name\": \"jackd\"}",
         "Velmorant RiffTap Pro is in use by jackd (pid 812); mix 12; ring on"},
        {"a name with spaces and quotes", 77, "Web \"C\\x", "ok busy 12 1 77 Web \"C\\x\n",
         "{\"pid\": 77, \"name\": \"Web \\\"C\\\\x\"}",
         "Velmorant RiffTap Pro is in use by Web \"C\\x (pid 77); mix 12; ring on"},
        {"another user's", 0, "", "ok busy 12 1 0\n", "null",
         "Velmorant RiffTap Pro is in use by another program; mix 12; ring on"},
    };
    for (const auto& c : cases) {
        PanelState busy;
        busy.state = DeviceStatus::State::busy;
        busy.mix = 12;
        busy.ring = true;
        busy.holder_pid = c.pid;
        busy.holder_name = QString::fromUtf8(c.holder);
        EXPECT_EQ(busy.to_answer(), c.line) << c.name;
        // The JSON and the text are taken from the state that was read back, so they show what a
        // script gets and not what the panel held.
        const std::optional<PanelState> read = PanelState::from_answer(busy.to_answer());
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ(read->holder_pid, c.pid) << c.name;
        EXPECT_EQ(
            read->json(),
            QStringLiteral("{\"connected\": false, \"device\": null, \"unit\": null, \"mix\": 12, \"ring\": true, "
                           "\"state\": \"busy\", \"holder\": %1}")
                .arg(QString::fromUtf8(c.json_holder)))
            << c.name;
        EXPECT_EQ(read->text(), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(read->state_name(), QStringLiteral("busy"));
    }
    // An answer without the holder, as a panel that could not name one may
    // give it: busy, by another program.
    const std::optional<PanelState> bare = PanelState::from_answer("ok busy 3 0\n");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->holder_pid, 0);
}

// Uses the second of two units, so that the number, the count and the id all have to appear.
TEST(PanelState, TheDrivenUnitIsOnTheAnswerInTheJsonAndWithSeveralUnitsInTheText) {
    PanelState second;
    second.state = DeviceStatus::State::connected;
    second.address = QStringLiteral("24:0");
    second.mix = 5;
    second.ring = true;
    second.unit = QStringLiteral("RTP0002");
    second.unit_number = 2;
    second.unit_count = 2;
    // The unit part goes before the address as number/count/id, so 2/2/RTP0002 is the second of
    // two units. A slash inside an id is escaped by the word encoding and can't be taken for a
    // separator.
    EXPECT_EQ(second.to_answer(), QByteArray("ok connected 5 1 unit=2/2/RTP0002 24:0\n"));
    const std::optional<PanelState> read = PanelState::from_answer(second.to_answer());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->json(), QStringLiteral("{\"connected\": true, \"device\": \"Velmorant RiffTap Pro (24:0)\", "
                                           "\"unit\": \"RTP0002\", \"mix\": 5, \"ring\": true, \"state\": "
                                           "\"connected\", \"holder\": null}"));
    // The number and count appear only in the text; the JSON above gives the id alone.
    EXPECT_EQ(read->text(),
              QStringLiteral("Connected to Velmorant RiffTap Pro (24:0) \u2014 RTP0002, 2 of 2 units; mix 5; ring on"));

    // One unit: the line is as it always was; the JSON still names it.
    PanelState only = second;
    only.unit = QStringLiteral("Velmorant RiffTap Pro (client 24)");
    only.unit_number = 1;
    only.unit_count = 1;
    // The id is still carried with a single unit, since it reads back below; it is the text that
    // leaves it out when the count is 1.
    const std::optional<PanelState> one = PanelState::from_answer(only.to_answer());
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->unit, only.unit);
    EXPECT_EQ(one->text(), QStringLiteral("Connected to Velmorant RiffTap Pro (24:0); mix 5; ring on"));

    // The longest answer there is fits, and reads back whole.
    PanelState longest;
    // Busy is used because it brings the holder's pid and name onto the line as well.
    longest.state = DeviceStatus::State::busy;
    longest.saved = false;
    // A percent sign has to be escaped itself, as %25, so 63 of them take 189 bytes, the most an
    // id of this length in plain ASCII can need.
    longest.unit = QString(63, u'%');
    longest.unit_number = 16;
    longest.unit_count = 16;
    longest.holder_pid = 4194304;
    longest.holder_name = QString(31, u'W');
    // The size includes the closing newline. Raising the limit on the id, the unit count or the
    // holder's name makes this line longer, so max_answer has to keep up with them.
    EXPECT_LE(longest.to_answer().size(), PanelState::max_answer);
    const std::optional<PanelState> whole = PanelState::from_answer(longest.to_answer());
    ASSERT_TRUE(whole.has_value());
    // Comparing both fields in full would reveal a reader or writer that cut them short to fit.
    EXPECT_EQ(whole->unit, longest.unit);
    EXPECT_EQ(whole->holder_name, longest.holder_name);

    // A request for a unit neither present nor remembered.
    PanelState refused = second;
    // The rest of the state stays that of the second unit, so only this flag tells the script that
    // its request named no known unit.
    refused.unit_known = false;
    const std::optional<PanelState> unknown = PanelState::from_answer(refused.to_answer());
    ASSERT_TRUE(unknown.has_value());
    EXPECT_FALSE(unknown->unit_known);
}

TEST(PanelState, AnswersThatAreNoStateAreRefused) {
    // Besides other kinds of answer, these are near misses of a valid state, each wrong in one
    // place: a mix above 32, a ring that is neither 0 nor 1, an unknown state, a missing ring,
    // words after the address, a pid that is negative or not a number. Unit numbers count from 1
    // and may not exceed the count, so 3/2 and 0/2 are both refused, as are an empty id and a
    // missing count.
    for (const char* line :
         {"", "raised\n", "handover\n", "ok connected 33 1\n", "ok connected 12 2\n", "ok lost 12 1\n",
          "fine connected 12 1\n", "ok connected 12\n", "ok connected 12 1 20:0 more\n", "ok busy 12 1 -3\n",
          "ok busy 12 1 jackd\n", "ok connected 12 1 unit=3/2/A\n", "ok connected 12 1 unit=0/2/A\n",
          "ok connected 12 1 unit=1/2/\n", "ok connected 12 1 unit=1/A\n",
          "ok connected 12 1 unit=1/2/A 20:0 more\n"}) {
        EXPECT_FALSE(PanelState::from_answer(QByteArray(line)).has_value()) << line;
    }
}

// The units of the in-memory MIDI system as a dialog without a window finds
// them, the second one driven when `chosen`.
class UnitListingTest : public ::testing::Test {
protected:
    // The in-memory MIDI system is shared by the whole process, so it is cleared before each test
    // as well as after: units left by another test would be listed here too.
    void SetUp() override { memory::midi_reset(); }
    void TearDown() override { memory::midi_reset(); }

    // Units are listed in the order they are added, so the order of these calls decides both the
    // expected lines and the indexes. The destination name is the same for each unit; the id, the
    // kind and the address tell them apart.
    static MIDIEndpointRef add_unit(const char* id, UnitIDKind kind, const char* address) {
        const MIDIEndpointRef unit = memory::midi_add_destination(device_name);
        memory::midi_set_unit(unit, id, kind);
        memory::midi_set_address(unit, address);
        return unit;
    }
};

TEST_F(UnitListingTest, ListsEachUnitOnTheSocketAsTextAndAsJson) {
    // One unit of each id kind, since the kind has its own number on the line, its own word in the
    // JSON and, for a client id, a note in the text.
    add_unit("RTP0001", kUnitIDSerialNumber, "20:0");
    add_unit("usb-dummy_hcd.1-1", kUnitIDPortPath, "24:0");
    add_unit("Velmorant RiffTap Pro (client 28)", kUnitIDClient, "28:0");
    MainDialog dialog;
    // The dialog has no window here; this call is what makes it look for the units, and it takes
    // the first one as the driven unit.
    dialog.hold_device();
    const UnitListing listing = UnitListing::of(dialog);
    ASSERT_EQ(listing.units.size(), 3);
    // Each unit is one word of four comma-separated fields: id, kind, address and a driven flag.
    // Serial number, port path and client are kinds 1, 2 and 3. The id and the address are
    // encoded, so 20:0 becomes 20%3A0 and a space inside an id can't split the word.
    EXPECT_EQ(listing.to_answer(), QByteArray("units RTP0001,1,20%3A0,1 usb-dummy_hcd.1-1,2,24%3A0,0 "
                                              "Velmorant%20RiffTap%20Pro%20%28client%2028%29,3,28%3A0,0\n"));
    const std::optional<UnitListing> read = UnitListing::from_answer(listing.to_answer());
    ASSERT_TRUE(read.has_value());
    // The columns are separated by tabs, with the star of the driven unit in the third. The client
    // unit's note is in the fourth, so its empty third column shows as two tabs in a row.
    EXPECT_EQ(read->text(), QStringLiteral("RTP0001\t20:0\t*\n"
                                           "usb-dummy_hcd.1-1\t24:0\n"
                                           "Velmorant RiffTap Pro (client 28)\t28:0\t\t(an id made of the client's "
                                           "number: it can change when the units are plugged in another order)\n"));
    EXPECT_EQ(read->json(),
              QStringLiteral("[{\"id\": \"RTP0001\", \"address\": \"20:0\", \"driven\": true, \"kind\": "
                             "\"serial-number\"}, {\"id\": \"usb-dummy_hcd.1-1\", \"address\": \"24:0\", "
                             "\"driven\": false, \"kind\": \"port-path\"}, {\"id\": \"Velmorant RiffTap Pro "
                             "(client 28)\", \"address\": \"28:0\", \"driven\": false, \"kind\": \"client\"}]"));
    EXPECT_EQ(read->unknown_unit(QStringLiteral("RTP0009")),
              QStringLiteral("no unit RTP0009 is known; the units present are RTP0001, usb-dummy_hcd.1-1, "
                             "Velmorant RiffTap Pro (client 28)"));

    // A unit is named by its id, or by the id as shown.
    add_unit("A\x1b[2J", kUnitIDSerialNumber, "32:0");
    // The dialog has to look again before its list includes the unit just added.
    dialog.hold_device();
    EXPECT_EQ(unit_text::find(dialog.units(), QStringLiteral("usb-dummy_hcd.1-1")), 1);
    // The new unit is fourth, hence index 3, and is found by its shown form although its raw id
    // holds an escape byte.
    EXPECT_EQ(unit_text::find(dialog.units(), QStringLiteral("A\\x1B[2J")), 3);
    // Turns the shown form back into the raw id. A name that matches no unit is returned
    // unchanged, as the last check here shows, so the caller still has something to ask for.
    EXPECT_EQ(unit_text::id_of(dialog.units(), "A\\x1B[2J"), "A\x1b[2J");
    // The whole id must match: RTP000 is only the beginning of RTP0001 and finds nothing.
    EXPECT_EQ(unit_text::find(dialog.units(), QStringLiteral("RTP000")), -1);
    EXPECT_EQ(unit_text::id_of(dialog.units(), "RTP0009"), "RTP0009");
}

TEST_F(UnitListingTest, NoUnitIsAnEmptyListAndTheLongestListFitsAnAnswer) {
    const UnitListing none;
    EXPECT_EQ(none.text(), QString());
    EXPECT_EQ(none.json(), QStringLiteral("[]"));
    // An empty list is a valid answer and must parse, unlike the wholly empty line refused further
    // down.
    EXPECT_EQ(UnitListing::from_answer(none.to_answer())->units.size(), 0);
    EXPECT_EQ(none.unknown_unit(QStringLiteral("RTP0009")),
              QStringLiteral("no unit RTP0009 is known, and none is present"));

    UnitListing full;
    for (int i = 0; i < UnitList::capacity; ++i) {
        // Each id takes 189 bytes once escaped, the address is long too, and the first unit alone
        // is marked as driven.
        full.units.append({QString(63, u'%'), QStringLiteral("255:255"), kUnitIDClient, i == 0});
    }
    // Ties the unit capacity to the client's answer limit: raising the capacity or the id length
    // may need a larger limit.
    EXPECT_LE(full.to_answer().size(), LocalLineClient::max_answer);
    ASSERT_TRUE(UnitListing::from_answer(full.to_answer()).has_value());
    EXPECT_EQ(UnitListing::from_answer(full.to_answer())->units.size(), UnitList::capacity);
    // Refused are an empty line, a wrong first word, a unit with its fields missing, a kind beyond
    // 3, a driven flag other than 0 or 1 and an empty id.
    for (const char* line : {"", "unit\n", "units RTP0001\n", "units RTP0001,4,20%3A0,1\n",
                             "units RTP0001,1,20%3A0,2\n", "units ,1,20%3A0,1\n"}) {
        EXPECT_FALSE(UnitListing::from_answer(line).has_value()) << line;
    }
}

// What a launcher may put in DESKTOP_STARTUP_ID or XDG_ACTIVATION_TOKEN, and
// whether the raise line carries it.
TEST(ActivationToken, TheRaiseLineCarriesPrintableTokensThatFit) {
    // The length limit is inclusive, as the rows at max_length and one byte above it show. Spaces
    // are allowed, so a token may take up several words of the raise line.
    const struct {
        const char* name;
        QByteArray token;
        bool carried;
    } cases[] = {
        {"a startup id", "openbox-1234-host-rifftap-panel-0_TIME4242", true},
        {"one with spaces, as some launchers write", "gnome-shell/RiffTap Panel/1234-5-host_TIME77", true},
        {"the longest", QByteArray(activation_token::max_length, 'a'), true},
        {"one byte too long", QByteArray(activation_token::max_length + 1, 'a'), false},
        {"empty", "", false},
        {"a newline, which would end the line", "abc\ndef", false},
        {"not ASCII", "caf\xc3\xa9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(activation_token::is_carried(c.token), c.carried) << c.name;
}

TEST(ActivationToken, WaylandsTokenComesFirstAndOneThatCannotBeCarriedIsNone) {
    // Both variables are set at first, so that the result shows which one wins.
    qputenv("XDG_ACTIVATION_TOKEN", "wayland-token");
    qputenv("DESKTOP_STARTUP_ID", "x11_TIME1");
    EXPECT_EQ(activation_token::from_environment(), QByteArray("wayland-token"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_EQ(activation_token::from_environment(), QByteArray("x11_TIME1"));
    // A token one byte too long gives an empty result and is not cut to fit, since a shortened
    // token would no longer be the one the launcher issued.
    qputenv("DESKTOP_STARTUP_ID", QByteArray(activation_token::max_length + 1, 'x'));
    EXPECT_TRUE(activation_token::from_environment().isEmpty());
    // The environment belongs to the whole process, so a variable left set would reach later
    // tests. The checks above are EXPECTs, which let the test run on to this line after a failure.
    qunsetenv("DESKTOP_STARTUP_ID");
}

}  // namespace
