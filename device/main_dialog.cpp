/*
 * Restores the slider and the checkbox from the settings store, carries changes by the user or by
 * callers to the MIDI link, and writes the values back. `values_unit_` decides, through
 * `values_keys()`, which settings keys are used, so it has to change together with the controls.
 * Bound controls hold the current values and the store may lag behind them; without controls the
 * store is the only copy. Callers' changes enter through `apply_change`, which hands those naming
 * a known unit to `choose_unit`; some return from there with the name removed.
 */
#include "device/main_dialog.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "framework/settings_store.h"
#include "platform/midi_wake.h"

namespace {

void copy_unit_id(std::string_view id, char (&buffer)[UnitKeys::id_limit + 1]) {
    std::snprintf(buffer, sizeof buffer, "%.*s", static_cast<int>(id.size()), id.data());
}

}  // namespace

bool MainDialog::open() {
    if (!place_window(content_width, content_height)) return false;
    if (!create_controls()) return false;
    find_device();
    return true;
}

bool MainDialog::create_controls() {
    const auto bind = [this](int tag) {
        auto binding = std::make_unique<ControlBinding>(*this, tag);
        ControlBinding* const held = binding.get();
        components.push(std::move(binding));
        return held;
    };
    mix_binding_ = bind(mix_tag);
    ring_binding_ = bind(ring_tag);

    platform::control_set_min_value(mix_binding_->control, mix_minimum);
    platform::control_set_max_value(mix_binding_->control, mix_maximum);
    // Comes before `values_keys()`: until the remembered unit is in `values_unit_`, the keys would
    // be those of an empty id, and the controls could show another unit's values.
    load_choice();
    const UnitKeys keys = values_keys();
    platform::control_set_int_value(mix_binding_->control, stored_mix(keys));
    platform::control_set_int_value(ring_binding_->control, stored_ring(keys));

    mix_binding_->set_functor(std::make_unique<MemberFunctor<MainDialog>>(this, &MainDialog::mix_control_changed));
    ring_binding_->set_functor(std::make_unique<MemberFunctor<MainDialog>>(this, &MainDialog::ring_control_changed));
    poll_timer_.set_functor(std::make_unique<MemberFunctor<MainDialog>>(this, &MainDialog::poll_device));
    poll_timer_.start(*this, poll_interval);
    // A change announced by the MIDI system polls at once, not at the next tick.
    platform::timer_fire_when_readable(poll_timer_.timer(), platform::midi_wake_descriptor());
    synchronize_settings();
    return true;
}

bool MainDialog::close() {
    poll_timer_.stop();
    save();
    return true;
}

// Needs bound controls: both bindings are dereferenced untested, so paths without controls write
// the store themselves.
bool MainDialog::save() {
    const UnitKeys keys = values_keys();
    write_setting(keys.mix(), platform::control_int_value(mix_binding_->control));
    write_setting(keys.ring(), platform::control_int_value(ring_binding_->control));
    write_position();
    return synchronize_settings();
}

ChangeResult MainDialog::apply_change(const ControlChange& change, Saving saving) {
    ChangeResult result;
    load_choice();
    if (!change.unit.empty()) {
        if (!units_listed_) follow_units();
        const int index = units_.index_of(change.unit);
        // The middle test accepts an absent unit whose values are so far only in the controls,
        // with nothing stored under its keys.
        if (index >= 0 || change.unit == values_unit_ || choice_.has_values(change.unit)) {
            return choose_unit(change, index, saving);
        }
        result.unit_known = false;
        result.mix = mix();
        result.ring = ring();
        result.saved = true;
        result.unit = driven_;
        return result;
    }
    result.unit = driven_;
    result.mix = change.mix_from(mix());
    result.ring = change.ring_from(ring());
    result.saved = true;
    if (mix_binding_ == nullptr) {
        if (!change.changes()) return result;
        const UnitKeys keys = values_keys();
        write_setting(keys.mix(), result.mix);
        write_setting(keys.ring(), result.ring);
        result.saved = synchronize_settings();
        // Values no one holds are not given to the device.
        if (result.saved && link_.destination != 0) {
            resync_device_to(result.mix, result.ring);
            result.sent = true;
        }
        return result;
    }
    // From 5 to 8 the binding fires once, with 8, and the link does the stepping. An equal value
    // skips the call, so nothing is sent for it.
    if (result.mix != mix()) result.sent = step_control(*mix_binding_, result.mix);
    // `step_control` stands first because `||` would skip it once the slider's change had set
    // `sent`.
    if (result.ring != ring()) result.sent = step_control(*ring_binding_, result.ring) || result.sent;
    result.mix = mix();
    result.ring = ring();
    if (change.changes()) result.saved = saving == Saving::now && save();
    return result;
}

int MainDialog::mix() const {
    return mix_binding_ == nullptr ? stored_mix(values_keys()) : platform::control_int_value(mix_binding_->control);
}

int MainDialog::ring() const {
    return ring_binding_ == nullptr ? stored_ring(values_keys())
                                    : control_values::ring_of(platform::control_int_value(ring_binding_->control));
}

int MainDialog::stored_mix() { return stored_mix(UnitKeys()); }

int MainDialog::stored_ring() { return stored_ring(UnitKeys()); }

int MainDialog::stored_mix(const UnitKeys& keys) {
    int mix = control_values::mix_default;
    read_setting(keys.mix(), mix);
    return control_values::clamp_mix(mix);
}

int MainDialog::stored_ring(const UnitKeys& keys) {
    int ring = control_values::ring_default;
    read_setting(keys.ring(), ring);
    return control_values::stored_ring(ring);
}

void MainDialog::load_choice() {
    if (choice_.loaded()) return;
    choice_.load();
    // Before any unit is held the dialog's values are the remembered unit's
    // (nothing of a unit's is in the controls yet).
    if (values_unit_[0] == '\0') copy_unit_id(choice_.chosen(), values_unit_);
}

void MainDialog::take_values_of(std::string_view id) {
    const UnitKeys before = values_keys();
    copy_unit_id(id, values_unit_);
    const UnitKeys after = values_keys();
    // Keys are compared, not ids: until the general keys have an owner, all ids share them and
    // there is nothing to exchange. Without controls the new `values_unit_` is enough, since
    // `mix()` and `ring()` read the store through it.
    if (after == before || mix_binding_ == nullptr) return;
    // The controls may hold values not saved yet (Saving::by_caller, a move
    // of the user's): they are the unit's before, kept under its keys. Values
    // the store gives already are not written, so that a unit never changed
    // gets no section.
    const int mix = platform::control_int_value(mix_binding_->control);
    const int ring = platform::control_int_value(ring_binding_->control);
    // With 12 on the slider and 8 stored, 12 is written under the old keys before the new unit's
    // level replaces it.
    const bool mix_unsaved = mix != stored_mix(before);
    const bool ring_unsaved = control_values::ring_of(ring) != stored_ring(before);
    if (mix_unsaved) write_setting(before.mix(), mix);
    if (ring_unsaved) write_setting(before.ring(), ring);
    if (mix_unsaved || ring_unsaved) synchronize_settings();
    // No binding fires here, so the device hears nothing of these values until a resynchronisation
    // follows.
    platform::control_set_int_value(mix_binding_->control, stored_mix(after));
    platform::control_set_int_value(ring_binding_->control, stored_ring(after));
    units_changed_ = true;
}

ChangeResult MainDialog::choose_unit(const ControlChange& change, int index, Saving saving) {
    const bool bound = mix_binding_ != nullptr;
    const bool driving_it = index >= 0 && index == driven_ && link_.destination != 0;
    // Goes before `take_values_of`, because the first choice ever makes the unit in `values_unit_`
    // the owner of the general keys. If A's values are held and B is chosen, A keeps them; with B
    // already copied in, B would take them over.
    choice_.choose(change.unit, values_unit_);
    ChangeResult result;
    if (index < 0 && driven_ >= 0) {
        // Absent while another unit is driven: that one keeps the dialog,
        // and only the named unit's stored values change.
        const UnitKeys keys = choice_.keys_of(change.unit);
        result.mix = change.mix_from(stored_mix(keys));
        result.ring = change.ring_from(stored_ring(keys));
        if (change.changes()) {
            write_setting(keys.mix(), result.mix);
            write_setting(keys.ring(), result.ring);
        }
        result.saved = synchronize_settings();
        result.unit = driven_;
        changed_.fire(driven_);
        return result;
    }
    if (index >= 0 && !driving_it) {
        // Its own values, changed as asked, then its full resynchronisation
        // with them: one resynchronisation, whatever the change.
        take_values_of(change.unit);
        result.mix = change.mix_from(mix());
        result.ring = change.ring_from(ring());
        if (bound) {
            // Set before the scan, whose resynchronisation uses them. Taking the unit's values
            // again during the scan finds its keys unchanged and leaves the controls alone: with 8
            // stored and 5 asked for, the unit goes to 5.
            platform::control_set_int_value(mix_binding_->control, result.mix);
            platform::control_set_int_value(ring_binding_->control, result.ring);
            find_device();
            result.sent = link_.destination != 0;
            result.saved = saving == Saving::now && save();
            changed_.fire(driven_);
        } else {
            const UnitKeys keys = values_keys();
            write_setting(keys.mix(), result.mix);
            write_setting(keys.ring(), result.ring);
            result.saved = synchronize_settings();
            // A failed save leaves the device untouched. The scan may list the units anew and hold
            // another one, which must not get these values.
            if (result.saved && hold_device() && driven_ == index) {
                resync_device_to(result.mix, result.ring);
                result.sent = true;
            }
        }
        result.mix = mix();
        result.ring = ring();
        result.unit = driven_;
        return result;
    }
    // Driven already, or absent while none is: the change is the driven
    // unit's, and the choice is saved as a change is.
    if (driving_it) {
        // `choose` has just cleared the mark that the chosen unit was driven; unless it is set
        // again, unplugging this unit would let `pick` fall back to the first one listed.
        choice_.driven(change.unit);
    } else {
        take_values_of(change.unit);
        changed_.fire(driven_);
    }
    ControlChange values = change;
    // An empty unit keeps `apply_change` from coming back here without end.
    values.unit.clear();
    result = apply_change(values, saving);
    // `apply_change` saves only when a value is asked for, so a bare choice needs its own save.
    if (!change.changes()) result.saved = bound ? saving == Saving::now && save() : synchronize_settings();
    return result;
}

// `changed_` carries the level here but a unit index when fired from `choose_unit`, so a listener
// cannot tell from the int alone what changed.
void MainDialog::mix_control_changed(int value) {
    link_.set_mix(value);
    changed_.fire(value);
}

void MainDialog::ring_control_changed(int value) {
    link_.set_ring(value);
    changed_.fire(value);
}

bool MainDialog::step_control(ControlBinding& binding, int value) {
    if (binding.control == nullptr) return false;
    platform::control_set_int_value(binding.control, value);
    // The value is read back so that the link follows what the control holds, not what was asked
    // for.
    binding.fire(platform::control_int_value(binding.control));
    return link_.destination != 0;
}
