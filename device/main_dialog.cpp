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
    int mix = mix_default;
    read_setting("mix", mix);
    platform::control_set_int_value(mix_binding_->control, mix);
    int ring = ring_default;
    read_setting("ring", ring);
    platform::control_set_int_value(ring_binding_->control, ring);

    mix_binding_->set_functor(std::make_unique<MemberFunctor<MidiLink>>(&link_, &MidiLink::set_mix));
    ring_binding_->set_functor(std::make_unique<MemberFunctor<MidiLink>>(&link_, &MidiLink::set_ring));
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
    WidgetDialog::save();
    synchronize_settings();
    return true;
}
