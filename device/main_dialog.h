#pragma once

#include <cstdint>
#include <string_view>

#include "device/change_result.h"
#include "device/control_change.h"
#include "device/control_values.h"
#include "device/device_name.h"
#include "device/device_status.h"
#include "device/midi_link.h"
#include "device/unit_choice.h"
#include "device/unit_keys.h"
#include "device/unit_list.h"
#include "framework/control_binding.h"
#include "framework/timer.h"
#include "framework/widget_dialog.h"

// The control panel's window: a level slider (view tag 10, 0 to 32) and a ring
// checkbox (view tag 20) joined to the device through `link()`, restored from
// and saved to the settings store, with a 0.5-second poll that finds the
// device, resynchronises it whenever it is found, and disables every control
// of the window while it is missing. Several units of the device (identical
// destinations, told apart by their ids: units()) each keep their own values;
// one of them is driven at a time, the one last chosen (apply_change) when
// it is present. Main thread only; nothing is allocated per message or per
// tick.
class MainDialog : public WidgetDialog {
public:
    static constexpr int content_width = 368;   // points
    static constexpr int content_height = 136;  // points
    static constexpr int mix_tag = 10;
    static constexpr int ring_tag = 20;
    static constexpr double mix_minimum = control_values::mix_minimum;
    static constexpr double mix_maximum = control_values::mix_maximum;
    static constexpr int mix_default = control_values::mix_default;
    static constexpr int ring_default = control_values::ring_default;
    static constexpr double poll_interval = 0.5;  // seconds, repeating

    // Creates the MIDI client and its port; touches no view (`host` is none).
    MainDialog() = default;
    // Stops the poll timer, disposes of the MIDI client, then deletes the two
    // bindings, the ring binding first. Saves and sends nothing.
    ~MainDialog() override = default;

    // Places the window at 368 x 136, binds and restores the controls, starts
    // the poll and scans for the device. True whether or not it is there.
    bool open() override;
    // Stops the poll, then saves as `save` does. Sends nothing to the device.
    // Always true.
    bool close() override;
    // Writes the level and the ring from the controls under the keys of the
    // unit whose values they are ("mix" and "ring" with one unit; values_keys())
    // and the window position (when it passes WidgetDialog's bounds test),
    // then synchronises once; the poll goes on. Sends nothing to the device.
    // The synchronise's result.
    bool save() override;

    // Binds the slider and the checkbox, gives the slider its range, reads
    // the remembered unit, restores both values from the settings store (the
    // remembered unit's, else stored_mix and stored_ring; before any callback
    // is connected, so nothing is sent), connects them to `link()`, and
    // starts the poll. Always true.
    bool create_controls();

    // The one way into the device's controls for everyone but the window's
    // own controls (scripts, the bus, the command line with no panel
    // running). With the controls bound: each control whose value the change
    // changes is set (which sends no action) and its binding fired as the
    // control's action fires it, so the device gets exactly that control's
    // messages (one step message per level, one ring message), and `changed()`
    // fires; then, when the change asks for a value, the dialog saves. A
    // change that leaves a control as it was sends nothing for it. While the
    // device is missing the values change and are saved all the same; its
    // resynchronisation gives them to it when it appears.
    // Without bound controls (no host: no panel runs) the values are the
    // stored ones (mix(), ring()); a change that asks for a value saves the
    // new ones first and, when they are saved and a device is held
    // (hold_device), gives it the full resynchronisation to them, since no one
    // knows its state. Answers the values after it, whether the device was
    // sent messages and whether the save reached the store (true when nothing
    // was to be saved).
    // With Saving::by_caller and bound controls the dialog does not save: the
    // caller saves (save()) when it sees fit, so that a flood of changes
    // costs a few saves, and `saved` reads false. Without bound controls the
    // store holds the values, so the dialog saves either way.
    // A change that names a unit (ControlChange::unit) drives that unit
    // first: it becomes the chosen one, remembered; the dialog's values
    // become its own (the unit's values before are written under their
    // keys); the change is applied to them, and the unit, when present and
    // not driven already, gets its full resynchronisation with the result
    // (so `--mix 5` to another unit costs it one resynchronisation, to 5).
    // A unit that is absent but has stored values is chosen too: while
    // another unit is driven, only the stored values of the named one
    // change, and it is driven when it appears. A unit neither present nor
    // with stored values changes nothing: unit_known reads false and nothing
    // is sent or saved. The choice is saved as a value is (by the caller's
    // save with Saving::by_caller and bound controls). Once the chosen unit
    // was driven, no other unit is driven while it is away (a replug of it
    // leaves the others alone); it is driven again when it is back. The
    // answer's `unit` is driven_unit() after the change.
    enum class Saving { now, by_caller };
    ChangeResult apply_change(const ControlChange& change, Saving saving = Saving::now);

    // The level (0 to 32) and the ring (0 off, 1 on) as the dialog holds
    // them: the controls' values once they are bound (a mixed checkbox reads
    // on, a missing control 0), else the stored ones.
    int mix() const;
    int ring() const;
    // The stored values as the window takes them: a level held to 0..32, a
    // ring other than 0 or 1 read as the default; the defaults when nothing
    // usable is stored. Those of [General] (the one unit's, or the first
    // unit's), and those under `keys`.
    static int stored_mix();
    static int stored_ring();
    static int stored_mix(const UnitKeys& keys);
    static int stored_ring(const UnitKeys& keys);
    // Where the values the dialog holds are kept: the keys of the unit driven
    // now, or of the unit driven or chosen last.
    UnitKeys values_keys() const { return choice_.keys_of(values_unit_); }

    // The poll's tick (`ticks` is ignored): while the held destination reads
    // online, only the client's count of changes to the destinations is read
    // (once), and units() listed again when it moved; when the chosen unit
    // has appeared meanwhile, it is driven (a scan). Otherwise a scan, except after refused
    // resynchronisations in a row: after the second, third and fourth (and
    // any later) 1, 3 and 7 ticks are let pass before the next scan, so that
    // a receiver that takes nothing is not flooded; while another program
    // holds the device (status busy), 3 ticks at most, so that it is found
    // again soon after it is let go.
    void poll_device(int ticks);
    // Clears the destination and scans the destinations in index order for
    // `device_name`; the first match is held, resynchronised and the
    // controls enabled. No match: the controls are disabled. Then `status()`
    // is updated. A match that read online before its resynchronisation and
    // offline after it refused it (the MIDI system marks a destination whose
    // send it refused): counted in `refusals()`, and told by `status()`.
    void find_device();
    // The scan itself: reads the remembered unit (the first time), clears
    // the destination, then holds the unit UnitChoice picks (the chosen one
    // when present, else the first match), its destination fetched a second
    // time; true when that is not 0. With nothing chosen and one unit at most
    // listed since the destinations last changed, the scan is the first
    // match's, as it always was: later destinations are not examined once
    // one matched; with none listed, the client's count of changes is read
    // only once a match is found, so a missing device's tick costs what it
    // always cost. Otherwise units() is listed anew. The dialog's values
    // become the held unit's (with bound controls, the controls are set to
    // them, and the values before are written under their keys).
    bool hold_device();
    // Drives the device to the bottom of its range, then up to the slider's
    // value, then gives it the checkbox's state: at most 65 messages.
    void resync_device();
    // The same from given values: `mix` (0 to 32) and `ring` (0 off, any
    // other value on), for a dialog whose controls are not bound.
    void resync_device_to(int mix, int ring);
    // Enables or disables every direct subview of the host view, in order.
    void set_controls_enabled(bool enabled);

    // The level slider's and the ring checkbox's bindings, owned by
    // `components`; none before `create_controls`.
    const ControlBinding* mix_binding() const { return mix_binding_; }
    const ControlBinding* ring_binding() const { return ring_binding_; }
    // The device's sender: its client, port and held destination.
    const MidiLink& link() const { return link_; }
    // The poll; its platform timer is none while stopped.
    const Timer& poll_timer() const { return poll_timer_; }
    // The units present, as last listed: at each scan that lists them and
    // whenever the client's count of destination changes moved.
    const UnitList& units() const { return units_; }
    // The index in units() of the unit held now, -1 when none.
    int driven_unit() const { return driven_; }
    // The unit last chosen and remembered, "" when none.
    std::string_view chosen_unit() const { return choice_.chosen(); }
    // Resynchronisations refused in a row (0 to 4), and the ticks still to
    // let pass before the next scan.
    int refusals() const { return refusals_; }
    int ticks_to_retry() const { return ticks_to_retry_; }
    // What the window tells the user; `status_changed()` fires after a scan
    // that changed it, the first time during `open`, and its functor belongs
    // to the status.
    const DeviceStatus& status() const { return status_; }
    Callback& status_changed() { return status_.changed(); }
    // Fired after a control's value changed (the user's move, through its
    // binding, or apply_change), after the status changed, and after units()
    // or the driven unit changed; once per control and once per status change
    // (with the state), once per change of units alone (with driven_unit()).
    // Its functor belongs to the dialog.
    Callback& changed() { return changed_; }

private:
    // The bindings' functors: the device follows the control, then
    // `changed()` fires.
    void mix_control_changed(int value);
    void ring_control_changed(int value);
    // Sets `binding`'s control to `value` and fires the binding with the
    // control's value, as its action would; false, and nothing fired, for
    // an unbound binding. True when the device is held, so it was sent the
    // control's messages.
    bool step_control(ControlBinding& binding, int value);
    // Reads the client's count of destination changes; when it moved (or the
    // units were never listed), lists them anew. True when units() or the
    // driven unit changed.
    bool follow_units();
    // Lists the units anew, noting `changes` as the count they reflect.
    bool list_units(std::int32_t changes);
    // Reads the remembered unit, the first time only; its values are the
    // dialog's until a unit is held.
    void load_choice();
    // Makes the dialog's values those of the unit `id` (see hold_device).
    void take_values_of(std::string_view id);
    // apply_change for a change that names a unit present (`index`) or with
    // stored values (`index` -1).
    ChangeResult choose_unit(const ControlChange& change, int index, Saving saving);

    ControlBinding* mix_binding_ = nullptr;
    ControlBinding* ring_binding_ = nullptr;
    MidiLink link_;
    Timer poll_timer_;
    int refusals_ = 0;
    int ticks_to_retry_ = 0;
    UnitList units_;
    UnitChoice choice_;
    // The unit whose values the dialog holds: the one driven now, or last;
    // at first the chosen one. "" before any is known.
    char values_unit_[UnitKeys::id_limit + 1] = {};
    std::int32_t units_changes_ = 0;  // the count of changes units_ reflects
    bool units_listed_ = false;
    bool units_changed_ = false;  // since the last scan told it
    int driven_ = -1;
    DeviceStatus status_;
    Callback changed_;
};
