// Several units of the device (identical destinations told apart by their
// ids): which one is driven, switching through apply_change, each unit's own
// values, and the settings keys they live under; exact bytes per unit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "device/main_dialog.h"
#include "platform/memory/memory_midi.h"
#include "platform/memory/memory_window.h"
#include "platform/settings_key.h"
#include "tests/support/firing_counter.h"
#include "tests/support/panel_fixture.h"

namespace {

using test_support::Messages;
using test_support::repeated;
using Keys = std::vector<std::string>;

constexpr const char* step_down = "B0 0C 00";
constexpr const char* step_up = "B0 0C 01";
constexpr const char* ring_off = "B0 0C 02";
constexpr const char* ring_on = "B0 0C 03";

constexpr const char* first_id = "RTP0001";
constexpr const char* second_id = "RTP0002";

// The messages that reached `destination`, in order.
Messages sent_to(MIDIEndpointRef destination) {
    Messages messages;
    const std::vector<std::string> all = memory::midi_sent_messages();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (memory::midi_sent()[i].destination == destination) messages.push_back(all[i]);
    }
    return messages;
}

Messages resync(int level, const char* ring) { return repeated({{step_down, 32}, {step_up, level}, {ring, 1}}); }

ControlChange drive(const char* id, std::optional<int> level = std::nullopt) {
    ControlChange change;
    change.unit = id;
    change.mix = level;
    return change;
}

class UnitsTest : public test_support::PanelTest {
protected:
    static MIDIEndpointRef plug(const char* id, UnitIDKind kind = kUnitIDSerialNumber) {
        const MIDIEndpointRef destination = memory::midi_add_destination(device_name);
        memory::midi_set_unit(destination, id, kind);
        return destination;
    }

    // A replug: the unit's destination goes and a new one comes with its id.
    static MIDIEndpointRef replug(MIDIEndpointRef destination, const char* id) {
        memory::midi_remove_destination(destination);
        return plug(id);
    }

    // What an earlier run left: the first unit's values in [General], the
    // second's in its section, the second chosen last.
    static void remember_both(const char* chosen) {
        memory::prefs_store_int("mix", 20);
        memory::prefs_store_int("ring", 1);
        memory::prefs_store("general_unit", first_id);
        memory::prefs_store("unit", chosen);
        memory::prefs_store_int("unit.RTP0002/mix", 7);
        memory::prefs_store_int("unit.RTP0002/ring", 0);
    }

    MainDialog& open_with_controls() {
        add_controls();
        MainDialog& panel = open_dialog();
        panel.changed().set_functor(std::make_unique<test_support::FiringCounter>(changes));
        return panel;
    }

    void tick() { memory::advance_clock(MainDialog::poll_interval); }

    int changes = 0;
};

TEST_F(UnitsTest, BothAreListedWithTheirIdsAndTheFirstIsDrivenAlone) {
    const MIDIEndpointRef other = memory::midi_add_destination("Synth");
    const MIDIEndpointRef first = plug(first_id);
    const MIDIEndpointRef second = plug("usb-0000:00:14.0-1.2", kUnitIDPortPath);
    memory::prefs_store_int("mix", 3);
    MainDialog& panel = open_with_controls();

    const UnitList& units = panel.units();
    ASSERT_EQ(units.count(), 2);
    EXPECT_EQ(units[0].destination, first);
    EXPECT_STREQ(units[0].id, first_id);
    EXPECT_EQ(units[0].kind, kUnitIDSerialNumber);
    EXPECT_EQ(units[1].destination, second);
    EXPECT_STREQ(units[1].id, "usb-0000:00:14.0-1.2");
    EXPECT_EQ(units[1].kind, kUnitIDPortPath);
    EXPECT_EQ(units.index_of("usb-0000:00:14.0-1.2"), 1);
    EXPECT_EQ(units.index_of("RTP000"), -1);
    EXPECT_EQ(panel.driven_unit(), 0);
    EXPECT_EQ(panel.chosen_unit(), "");
    EXPECT_EQ(sent_to(first), resync(3, ring_on));
    EXPECT_TRUE(sent_to(second).empty());
    EXPECT_TRUE(sent_to(other).empty());
}

// Choosing a unit with the panel running (controls bound) and without it (no
// host: the command line alone), with and without a level asked for: the
// chosen unit gets one full resynchronisation, with its own values as the
// change leaves them; the other unit gets nothing; the choice and the values
// are saved where each unit keeps them.
struct ChooseCase {
    const char* label;
    bool bound;
    std::optional<int> level;  // asked with the choice
    int mix_after;             // the second unit's, from its stored 7
};

void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.label; }

class ChooseTest : public UnitsTest, public testing::WithParamInterface<ChooseCase> {
protected:
    // The first unit driven (chosen last), in step; the panel or the
    // command line's dialog.
    MainDialog& start(bool bound) {
        remember_both(first_id);
        first = plug(first_id);
        second = plug(second_id);
        MainDialog* panel = nullptr;
        if (bound) {
            panel = &open_with_controls();
        } else {
            hostless = std::make_unique<MainDialog>();
            panel = hostless.get();
            EXPECT_TRUE(panel->hold_device());
        }
        memory::midi_clear_sent();
        return *panel;
    }

    MIDIEndpointRef first = 0;
    MIDIEndpointRef second = 0;
    std::unique_ptr<MainDialog> hostless;
};

TEST_P(ChooseTest, TheChosenUnitAloneGetsItsFullResynchronisationWithItsOwnValues) {
    const ChooseCase& c = GetParam();
    MainDialog& panel = start(c.bound);
    ASSERT_EQ(panel.driven_unit(), 0);

    const ChangeResult result = panel.apply_change(drive(second_id, c.level));

    EXPECT_TRUE(result.unit_known);
    EXPECT_EQ(result.unit, 1);
    EXPECT_TRUE(result.sent);
    EXPECT_TRUE(result.saved);
    EXPECT_EQ(result.mix, c.mix_after);
    EXPECT_EQ(result.ring, 0);
    EXPECT_EQ(sent_to(second), resync(c.mix_after, ring_off));
    EXPECT_TRUE(sent_to(first).empty());
    EXPECT_EQ(panel.driven_unit(), 1);
    EXPECT_EQ(panel.link().destination, second);
    EXPECT_EQ(panel.chosen_unit(), second_id);
    EXPECT_EQ(memory::prefs_stored("unit"), second_id);
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/mix"), c.mix_after);
    EXPECT_EQ(memory::prefs_stored_int("mix"), 20);  // the first unit's, where older builds read it
    if (c.bound) {
        EXPECT_EQ(platform::control_int_value(slider), c.mix_after);
        EXPECT_EQ(platform::control_int_value(checkbox), 0);
        EXPECT_EQ(panel.status().state(), DeviceStatus::State::connected);
        EXPECT_GE(changes, 1);
    }

    // Back to the first: its own level, and the second gets nothing more.
    memory::midi_clear_sent();
    const ChangeResult back = panel.apply_change(drive(first_id));
    EXPECT_EQ(back.unit, 0);
    EXPECT_EQ(back.mix, 20);
    EXPECT_EQ(sent_to(first), resync(20, ring_on));
    EXPECT_TRUE(sent_to(second).empty());
    EXPECT_EQ(memory::prefs_stored("unit"), first_id);
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/mix"), c.mix_after);
}

INSTANTIATE_TEST_SUITE_P(Choices, ChooseTest,
                         testing::Values(ChooseCase{"panel_unit_alone", true, std::nullopt, 7},
                                         ChooseCase{"panel_unit_and_level", true, 5, 5},
                                         ChooseCase{"command_line_unit_alone", false, std::nullopt, 7},
                                         ChooseCase{"command_line_unit_and_level", false, 5, 5}),
                         [](const testing::TestParamInfo<ChooseCase>& case_info) {
                             return std::string(case_info.param.label);
                         });

TEST_F(UnitsTest, AFirstChoiceGivesTheOtherUnitItsOwnValuesAndKeepsTheFirstInGeneral) {
    memory::prefs_store_int("mix", 12);
    memory::prefs_store_int("ring", 0);
    const MIDIEndpointRef first = plug(first_id);
    const MIDIEndpointRef second = plug(second_id);
    MainDialog& panel = open_with_controls();
    memory::midi_clear_sent();

    // The second unit has no values yet: the defaults.
    panel.apply_change(drive(second_id));
    EXPECT_EQ(sent_to(second), resync(0, ring_on));
    ASSERT_TRUE(memory::user_set_value(slider, 4));
    EXPECT_TRUE(panel.save());

    EXPECT_EQ(memory::prefs_stored("general_unit"), first_id);
    EXPECT_EQ(memory::prefs_stored("unit"), second_id);
    EXPECT_EQ(memory::prefs_stored_int("mix"), 12);
    EXPECT_EQ(memory::prefs_stored_int("ring"), 0);
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/mix"), 4);
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/ring"), 1);

    // A move of the user's not saved yet goes with its unit at a switch.
    ASSERT_TRUE(memory::user_set_value(slider, 9));
    memory::midi_clear_sent();
    panel.apply_change(drive(first_id));
    EXPECT_EQ(sent_to(first), resync(12, ring_off));
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/mix"), 9);
}

// A replug is the destination going and a new one coming with the same id:
// within one tick, or over a tick in between (as a real replug's half second
// spans ticks). Only the unit driven is resynchronised, and only when it was
// the one replugged.
struct ReplugCase {
    const char* label;
    bool replug_driven;
    bool tick_between;
};

void PrintTo(const ReplugCase& c, std::ostream* os) { *os << c.label; }

class ReplugTest : public UnitsTest, public testing::WithParamInterface<ReplugCase> {};

TEST_P(ReplugTest, OnlyTheDrivenUnitIsResynchronised) {
    const ReplugCase& c = GetParam();
    remember_both(second_id);
    MIDIEndpointRef first = plug(first_id);
    MIDIEndpointRef second = plug(second_id);
    MainDialog& panel = open_with_controls();
    ASSERT_EQ(panel.driven_unit(), 1);
    memory::midi_clear_sent();

    const MIDIEndpointRef gone = c.replug_driven ? second : first;
    const char* id = c.replug_driven ? second_id : first_id;
    memory::midi_remove_destination(gone);
    if (c.tick_between) tick();
    const MIDIEndpointRef back = plug(id);
    tick();
    tick();

    if (c.replug_driven) {
        second = back;
    } else {
        first = back;
    }
    EXPECT_EQ(sent_to(second), c.replug_driven ? resync(7, ring_off) : Messages{});
    EXPECT_TRUE(sent_to(first).empty());
    EXPECT_EQ(panel.link().destination, second);
    EXPECT_EQ(panel.units().count(), 2);
    EXPECT_EQ(panel.driven_unit(), panel.units().index_of(second_id));
    EXPECT_EQ(panel.status().state(), DeviceStatus::State::connected);
}

INSTANTIATE_TEST_SUITE_P(
    Replugs, ReplugTest,
    testing::Values(ReplugCase{"the_driven_one", true, false}, ReplugCase{"the_driven_one_over_a_tick", true, true},
                    ReplugCase{"the_other_one", false, false}, ReplugCase{"the_other_one_over_a_tick", false, true}),
    [](const testing::TestParamInfo<ReplugCase>& case_info) { return std::string(case_info.param.label); });

// After a restart the remembered unit is driven, wherever it is in the list;
// an absent one leaves the first match driven, with its own values.
struct RestartCase {
    const char* label;
    std::vector<const char*> plugged;  // ids in plug order
    const char* chosen;
    const char* driven;
    Messages expected;  // to the driven unit
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.label; }

class RestartTest : public UnitsTest, public testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, TheRememberedUnitIsDrivenWhateverThePlugOrder) {
    const RestartCase& c = GetParam();
    remember_both(c.chosen);
    std::vector<MIDIEndpointRef> destinations;
    destinations.reserve(c.plugged.size());
    for (const char* id : c.plugged) destinations.push_back(plug(id));
    MainDialog& panel = open_with_controls();

    for (std::size_t i = 0; i < c.plugged.size(); ++i) {
        const bool driven = std::string(c.plugged[i]) == c.driven;
        EXPECT_EQ(sent_to(destinations[i]), driven ? c.expected : Messages{}) << c.plugged[i];
        if (driven) {
            EXPECT_EQ(panel.driven_unit(), static_cast<int>(i));
        }
    }
    EXPECT_EQ(panel.chosen_unit(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Restarts, RestartTest,
    testing::Values(
        RestartCase{"chosen_plugged_second", {first_id, second_id}, second_id, second_id, resync(7, ring_off)},
        RestartCase{"chosen_plugged_first", {second_id, first_id}, second_id, second_id, resync(7, ring_off)},
        RestartCase{"first_unit_chosen_plugged_second", {second_id, first_id}, first_id, first_id, resync(20, ring_on)},
        RestartCase{
            "chosen_absent_the_first_match", {second_id, "RTP0003"}, "RTP0009", second_id, resync(7, ring_off)}),
    [](const testing::TestParamInfo<RestartCase>& case_info) { return std::string(case_info.param.label); });

TEST_F(UnitsTest, TheChosenUnitPluggedInLaterTakesOverFromTheFirstMatch) {
    remember_both(second_id);
    const MIDIEndpointRef first = plug(first_id);
    MainDialog& panel = open_with_controls();
    ASSERT_EQ(sent_to(first), resync(20, ring_on));
    ASSERT_EQ(panel.driven_unit(), 0);
    memory::midi_clear_sent();
    changes = 0;

    const MIDIEndpointRef second = plug(second_id);
    tick();

    EXPECT_EQ(sent_to(second), resync(7, ring_off));
    EXPECT_TRUE(sent_to(first).empty());
    EXPECT_EQ(panel.driven_unit(), 1);
    EXPECT_EQ(platform::control_int_value(slider), 7);
    EXPECT_GE(changes, 1);
    // The first unit's values stay its own.
    EXPECT_EQ(memory::prefs_stored_int("mix"), 20);
}

TEST_F(UnitsTest, AnUnknownUnitChangesNothing) {
    remember_both(first_id);
    const MIDIEndpointRef first = plug(first_id);
    plug(second_id);
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "panel" : "command line");
        std::unique_ptr<MainDialog> hostless;
        MainDialog* panel = nullptr;
        if (bound) {
            panel = &open_with_controls();
        } else {
            hostless = std::make_unique<MainDialog>();
            panel = hostless.get();
            panel->hold_device();
        }
        memory::midi_clear_sent();
        memory::prefs_start_next_run();

        // Longer than any id: were it cut short, it would name [General]'s values.
        const std::string too_long(64, 'x');
        EXPECT_FALSE(panel->apply_change(drive(too_long.c_str(), 5)).unit_known);
        const ChangeResult result = panel->apply_change(drive("RTP9999", 5));

        EXPECT_FALSE(result.unit_known);
        EXPECT_FALSE(result.sent);
        EXPECT_EQ(result.unit, 0);
        EXPECT_EQ(result.mix, 20);
        EXPECT_TRUE(memory::midi_sent().empty());
        EXPECT_TRUE(memory::prefs_write_log().empty());
        EXPECT_EQ(panel->chosen_unit(), first_id);
        EXPECT_EQ(panel->link().destination, first);
    }
}

TEST_F(UnitsTest, AnAbsentUnitWithStoredValuesIsChosenAndItsValuesChangeWhileTheDrivenOneStays) {
    remember_both(first_id);
    const MIDIEndpointRef first = plug(first_id);
    MainDialog& panel = open_with_controls();
    memory::midi_clear_sent();

    const ChangeResult result = panel.apply_change(drive(second_id, 11));

    EXPECT_TRUE(result.unit_known);
    EXPECT_TRUE(result.saved);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.mix, 11);
    EXPECT_EQ(result.unit, 0);
    EXPECT_TRUE(memory::midi_sent().empty());
    EXPECT_EQ(platform::control_int_value(slider), 20);
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/mix"), 11);
    EXPECT_EQ(memory::prefs_stored("unit"), second_id);

    const MIDIEndpointRef second = plug(second_id);
    tick();
    EXPECT_EQ(sent_to(second), resync(11, ring_off));
    EXPECT_TRUE(sent_to(first).empty());
}

// Without the panel and with no unit present, a change is the remembered
// unit's, under its keys; the first unit's values stay.
TEST_F(UnitsTest, WithNoUnitPresentAChangeWithoutThePanelIsTheRememberedUnits) {
    remember_both(second_id);
    MainDialog panel;
    EXPECT_FALSE(panel.hold_device());

    const ChangeResult result = panel.apply_change(ControlChange::step(2));

    EXPECT_EQ(result.mix, 9);
    EXPECT_EQ(result.unit, -1);
    EXPECT_EQ(memory::prefs_stored_int("unit.RTP0002/mix"), 9);
    EXPECT_EQ(memory::prefs_stored_int("mix"), 20);
    EXPECT_TRUE(memory::midi_sent().empty());
}

// One unit and nothing chosen: the keys of every earlier version, and no
// other; only the remembered unit is asked for besides.
TEST_F(UnitsTest, OneUnitWithNothingChosenReadsAndWritesTodaysKeys) {
    memory::prefs_store_int("mix", 6);
    memory::prefs_store_int("ring", 0);
    const MIDIEndpointRef unit = plug(first_id);
    MainDialog& panel = open_with_controls();
    EXPECT_EQ(sent_to(unit), resync(6, ring_off));
    ASSERT_TRUE(memory::user_set_value(slider, 8));
    panel.apply_change(ControlChange::ring_to(ControlChange::Ring::on));
    EXPECT_TRUE(panel.close());

    EXPECT_EQ(memory::prefs_read_log(), (Keys{"x", "y", "unit", "mix", "ring"}));
    EXPECT_EQ(memory::prefs_write_log(), (Keys{"mix", "ring", "x", "y", "mix", "ring", "x", "y"}));
    for (const char* key : {"unit", "general_unit", "unit.RTP0001/mix"}) {
        EXPECT_EQ(memory::prefs_stored(key), std::nullopt) << key;
    }
    EXPECT_EQ(memory::prefs_stored_int("mix"), 8);
    EXPECT_EQ(memory::prefs_stored_int("ring"), 1);
}

// Ids come from the device (a serial number is outside input): whatever
// their bytes, each gives keys within the key rules, in a section of its own
// that reads back as the id, and its values survive a restart.
TEST_F(UnitsTest, HostileIdsGiveWellFormedKeysThatRoundTrip) {
    const std::string longest = std::string(63, '%');
    const std::vector<std::string> ids = {"[x]\n=",     "%",           "/",         "%25",  "General",
                                          "unit.x/mix", "\xC3\xA9 ;#", "a%2Fb\x01", longest};
    std::set<std::string> sections;
    for (const std::string& id : ids) {
        const UnitKeys keys(id);
        SCOPED_TRACE(keys.mix());
        EXPECT_TRUE(platform::is_settings_key(keys.mix()));
        EXPECT_TRUE(platform::is_settings_key(keys.ring()));
        ASSERT_EQ(keys.section().substr(0, 5), "unit.");
        EXPECT_EQ(platform::percent_unescape(keys.section().substr(5)), id);
        EXPECT_EQ(std::string(keys.ring()), std::string(keys.section()) + "/ring");
        sections.insert(std::string(keys.section()));
    }
    EXPECT_EQ(sections.size(), ids.size());
    EXPECT_EQ(std::string(UnitKeys(longest).ring()).size(), UnitKeys::capacity - 1);

    // Chosen through the dialog: the store (which keeps only keys within
    // the rules) gives each its values back after a restart.
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        memory::midi_reset();
        memory::window_reset();
        memory::prefs_store("unit", first_id);
        memory::prefs_store("general_unit", first_id);
        memory::midi_set_unit(memory::midi_add_destination(device_name), id, kUnitIDSerialNumber);
        {
            MainDialog panel;
            panel.hold_device();
            const ChangeResult result = panel.apply_change(drive(id.c_str(), 13));
            EXPECT_TRUE(result.saved);
        }
        memory::prefs_start_next_run();
        MainDialog panel;
        panel.hold_device();
        EXPECT_EQ(panel.chosen_unit(), id);
        EXPECT_EQ(panel.mix(), 13);
    }
}

// The list itself: the units are every destination named like the device,
// a second port of a unit is not a unit of its own, and a destination whose
// id cannot be read is listed all the same under one made from its index.
struct ListCase {
    const char* label;
    std::vector<std::optional<std::string>> ids;  // per destination named like the device; none: no id
    std::vector<std::string> listed;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }

class UnitListTest : public UnitsTest, public testing::WithParamInterface<ListCase> {};

TEST_P(UnitListTest, ListsEachUnitOnceWithAnId) {
    const ListCase& c = GetParam();
    memory::midi_add_destination("Synth");
    for (const auto& id : c.ids) {
        const MIDIEndpointRef destination = memory::midi_add_destination(device_name);
        if (id) memory::midi_set_unit(destination, *id, kUnitIDSerialNumber);
    }
    UnitList units;
    EXPECT_TRUE(units.refresh());
    std::vector<std::string> listed;
    listed.reserve(static_cast<std::size_t>(units.count()));
    for (int i = 0; i < units.count(); ++i) listed.emplace_back(units[i].id);
    EXPECT_EQ(listed, c.listed);
    for (int i = 0; i < units.count(); ++i) {
        const bool made_up = listed[static_cast<std::size_t>(i)].rfind("destination ", 0) == 0;
        EXPECT_EQ(units[i].kind, made_up ? kUnitIDClient : kUnitIDSerialNumber);
    }
    EXPECT_FALSE(units.refresh());  // nothing changed
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnitListTest,
    testing::Values(ListCase{"two", {"A", "B"}, {"A", "B"}},
                    ListCase{"a_second_port_of_a_unit", {"A", "A", "B"}, {"A", "B"}},
                    ListCase{"no_id", {std::nullopt, "B"}, {"destination 1", "B"}},
                    ListCase{"empty_id", {"", "B"}, {"destination 1", "B"}},
                    ListCase{"id_not_utf8", {"RTP\xFF", "RTP\xC0\x80"}, {"destination 1", "destination 2"}},
                    ListCase{"id_of_64_bytes", {std::string(64, 'x')}, {"destination 1"}},
                    ListCase{"id_of_63_bytes", {std::string(63, 'x')}, {std::string(63, 'x')}},
                    ListCase{
                        "more_than_the_capacity",
                        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"},
                        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}}),
    [](const testing::TestParamInfo<ListCase>& case_info) { return std::string(case_info.param.label); });

// What a tick asks of the MIDI system while the device is missing, as
// before there were units: one count, each name, the client's offline state.
TEST_F(UnitsTest, AMissingDevicesTickCostsWhatItAlwaysCost) {
    for (const char* name : {"Synth", "Drum Machine", "Velmorant RiffTap Pr"}) memory::midi_add_destination(name);
    open_with_controls();
    const memory::MidiCounters before = memory::midi_counters();
    tick();
    const memory::MidiCounters& after = memory::midi_counters();
    EXPECT_EQ(after.destination_counts - before.destination_counts, 1);
    EXPECT_EQ(after.string_property_reads - before.string_property_reads, 3);
    EXPECT_EQ(after.client_property_reads - before.client_property_reads, 1);
    EXPECT_EQ(after.integer_property_reads - before.integer_property_reads, 0);
    EXPECT_TRUE(memory::midi_sent().empty());

    // The device plugged in is found at the next tick and listed.
    const MIDIEndpointRef unit = plug(first_id);
    tick();
    EXPECT_EQ(sent_to(unit), resync(0, ring_on));
    ASSERT_EQ(memory::midi_sent().size(), 33u);
    EXPECT_EQ(memory::midi_sent()[0].destination, unit);
}

TEST_F(UnitsTest, TheListFollowsTheDestinationsAtPresentTicksWithoutAScan) {
    const MIDIEndpointRef first = plug(first_id);
    MainDialog& panel = open_with_controls();
    memory::midi_clear_sent();
    changes = 0;

    // Nothing changed: the tick reads no name.
    const int name_reads = memory::midi_counters().string_property_reads;
    tick();
    EXPECT_EQ(memory::midi_counters().string_property_reads, name_reads);
    EXPECT_EQ(changes, 0);

    // A unit of the same serial number: both are then told by port path,
    // and the first's new id is read.
    const MIDIEndpointRef second = plug("usb-1-2", kUnitIDPortPath);
    memory::midi_set_unit(first, "usb-1-1", kUnitIDPortPath);
    tick();
    ASSERT_EQ(panel.units().count(), 2);
    EXPECT_STREQ(panel.units()[0].id, "usb-1-1");
    EXPECT_STREQ(panel.units()[1].id, "usb-1-2");
    EXPECT_EQ(panel.driven_unit(), 0);
    EXPECT_EQ(changes, 1);

    memory::midi_remove_destination(second);
    tick();
    EXPECT_EQ(panel.units().count(), 1);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(memory::midi_sent().empty());
    EXPECT_EQ(panel.link().destination, first);
}

}  // namespace
