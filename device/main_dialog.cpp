#include "device/main_dialog.h"

#include <memory>
#include <utility>

#include "framework/settings_store.h"
#include "platform/midi_wake.h"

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
    platform::control_set_int_value(mix_binding_->control, stored_mix());
    platform::control_set_int_value(ring_binding_->control, stored_ring());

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

bool MainDialog::save() {
    write_setting("mix", platform::control_int_value(mix_binding_->control));
    write_setting("ring", platform::control_int_value(ring_binding_->control));
    write_position();
    return synchronize_settings();
}

ChangeResult MainDialog::apply_change(const ControlChange& change, Saving saving) {
    ChangeResult result;
    result.mix = change.mix_from(mix());
    result.ring = change.ring_from(ring());
    result.saved = true;
    if (mix_binding_ == nullptr) {
        if (!change.changes()) return result;
        write_setting("mix", result.mix);
        write_setting("ring", result.ring);
        result.saved = synchronize_settings();
        // Values no one holds are not given to the device.
        if (result.saved && link_.destination != 0) {
            resync_device_to(result.mix, result.ring);
            result.sent = true;
        }
        return result;
    }
    if (result.mix != mix()) result.sent = step_control(*mix_binding_, result.mix);
    if (result.ring != ring()) result.sent = step_control(*ring_binding_, result.ring) || result.sent;
    result.mix = mix();
    result.ring = ring();
    if (change.changes()) result.saved = saving == Saving::now && save();
    return result;
}

int MainDialog::mix() const {
    return mix_binding_ == nullptr ? stored_mix() : platform::control_int_value(mix_binding_->control);
}

int MainDialog::ring() const {
    return ring_binding_ == nullptr ? stored_ring()
                                    : control_values::ring_of(platform::control_int_value(ring_binding_->control));
}

int MainDialog::stored_mix() {
    int mix = control_values::mix_default;
    read_setting("mix", mix);
    return control_values::clamp_mix(mix);
}

int MainDialog::stored_ring() {
    int ring = control_values::ring_default;
    read_setting("ring", ring);
    return control_values::stored_ring(ring);
}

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
    binding.fire(platform::control_int_value(binding.control));
    return link_.destination != 0;
}
