#include "device/main_dialog.h"

#include "framework/settings_store.h"
#include "platform/midi_wake.h"

bool MainDialog::open() {
    if (!place_window(content_width, content_height)) return false;
    if (!create_controls()) return false;
    find_device();
    return true;
}

bool MainDialog::create_controls() {
    mix_binding = new ControlBinding(*this, mix_tag);
    components.push(mix_binding);
    ring_binding = new ControlBinding(*this, ring_tag);
    components.push(ring_binding);

    platform::control_set_min_value(mix_binding->control, mix_minimum);
    platform::control_set_max_value(mix_binding->control, mix_maximum);
    int mix = mix_default;
    read_setting("mix", mix);
    platform::control_set_int_value(mix_binding->control, mix);
    int ring = ring_default;
    read_setting("ring", ring);
    platform::control_set_int_value(ring_binding->control, ring);

    mix_binding->set_functor(new MemberFunctor<MidiLink>(&link, &MidiLink::set_mix));
    ring_binding->set_functor(new MemberFunctor<MidiLink>(&link, &MidiLink::set_ring));
    poll_timer.set_functor(new MemberFunctor<MainDialog>(this, &MainDialog::poll_device));
    poll_timer.start(*this, poll_interval);
    // A change announced by the MIDI system polls at once, not at the next tick.
    platform::timer_fire_when_readable(poll_timer.timer, platform::midi_wake_descriptor());
    synchronize_settings();
    return true;
}

bool MainDialog::close() {
    poll_timer.stop();
    save();
    return true;
}

bool MainDialog::save() {
    write_setting("mix", platform::control_int_value(mix_binding->control));
    write_setting("ring", platform::control_int_value(ring_binding->control));
    WidgetDialog::save();
    synchronize_settings();
    return true;
}
