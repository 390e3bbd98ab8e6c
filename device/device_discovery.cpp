#include <algorithm>
#include <cstdint>

#include "device/main_dialog.h"

namespace {

// The backoff's longest wait, 2^(4 - 1) - 1 = 7 ticks: a receiver that
// starts taking messages again is in step within 4 s.
constexpr int max_refusals = 4;
// A device held by another program is tried at least every 3 + 1 ticks, so
// that it is in step within 2.5 s of the holder letting it go, which the MIDI
// system does not announce.
constexpr int max_busy_refusals = 3;

bool reads_online(MIDIEndpointRef destination) {
    std::int32_t offline = 1;  // a failed read counts as offline
    MIDIObjectGetIntegerProperty(destination, kMIDIPropertyOffline, &offline);
    return offline == 0;
}

}  // namespace

void MainDialog::poll_device(int ticks) {
    (void)ticks;
    std::int32_t offline = 1;  // a failed read leaves it: counts as offline
    if (link_.destination != 0) MIDIObjectGetIntegerProperty(link_.destination, kMIDIPropertyOffline, &offline);
    if (offline == 0 || ticks_to_retry_ > 0) {
        if (offline != 0) --ticks_to_retry_;
        if (!follow_units()) return;
        // The chosen unit appeared while another one is driven, or none.
        const int chosen = choice_.chosen().empty() ? -1 : units_.index_of(choice_.chosen());
        if (chosen >= 0 && chosen != driven_) {
            find_device();
            return;
        }
        units_changed_ = false;
        changed_.fire(driven_);
        return;
    }
    find_device();
}

bool MainDialog::follow_units() {
    std::int32_t changes = units_changes_;
    MIDIObjectGetIntegerProperty(link_.client, kMIDIPropertyDestinationChanges, &changes);
    if (units_listed_ && changes == units_changes_) return false;
    const bool listed_anew = list_units(changes);
    const int driven = units_.index_of_destination(link_.destination);
    const bool changed = listed_anew || driven != driven_;
    driven_ = driven;
    return changed;
}

bool MainDialog::list_units(std::int32_t changes) {
    const bool unchanged = units_listed_ && changes == units_changes_;
    units_changes_ = changes;
    units_listed_ = true;
    return units_.refresh(unchanged);
}

void MainDialog::find_device() {
    const bool found = hold_device();
    bool refused = false;
    if (found) {
        const bool online_before = reads_online(link_.destination);
        resync_device();
        refused = online_before && !reads_online(link_.destination);
    }
    set_controls_enabled(found);
    const bool status_changed = status_.update(link_.client, link_.destination, refused);
    const int ceiling = status_.state() == DeviceStatus::State::busy ? max_busy_refusals : max_refusals;
    refusals_ = refused ? std::min(refusals_ + 1, ceiling) : 0;
    // A first refusal is tried again at the next tick, as any other send the
    // MIDI system refused; then after 1, 3 and 7 ticks (3 at most while busy).
    ticks_to_retry_ = refusals_ == 0 ? 0 : (1 << (refusals_ - 1)) - 1;
    if (status_changed) {
        changed_.fire(static_cast<int>(status_.state()));
    } else if (units_changed_) {
        changed_.fire(driven_);
    }
    units_changed_ = false;
}

bool MainDialog::hold_device() {
    link_.destination = 0;
    load_choice();
    // No unit listed and none chosen (a missing device's ticks): the scan
    // reads the count of changes only once it finds a match, so that such a
    // tick costs what it always cost.
    const bool as_always = units_listed_ && units_.count() == 0 && choice_.chosen().empty();
    std::int32_t changes = units_changes_;
    if (!as_always) MIDIObjectGetIntegerProperty(link_.client, kMIDIPropertyDestinationChanges, &changes);
    const bool moved = !units_listed_ || changes != units_changes_;
    int held = -1;  // in units_
    if (!as_always && (moved || !choice_.chosen().empty() || units_.count() > 1)) {
        if (list_units(changes)) units_changed_ = true;
        held = choice_.pick(units_);
        if (held >= 0) link_.destination = MIDIGetDestination(units_.list_index(held));
    } else {
        // At most one unit and none chosen: the first match, as it always
        // was; later destinations are not examined once one matched.
        const auto count = static_cast<std::int32_t>(MIDIGetNumberOfDestinations());
        for (std::int32_t i = 0; i < count; ++i) {
            const auto index = static_cast<ItemCount>(i);
            const MIDIEndpointRef listed = MIDIGetDestination(index);
            if (!names_the_device(listed)) continue;
            // A match the list lacks: the list is listed anew, whatever the count said.
            if (units_.index_of_destination(listed) < 0) {
                if (as_always) MIDIObjectGetIntegerProperty(link_.client, kMIDIPropertyDestinationChanges, &changes);
                if (list_units(changes)) units_changed_ = true;
            }
            held = units_.index_of_destination(listed);
            // The first match decides, even when its second fetch gives none.
            link_.destination = MIDIGetDestination(index);
            break;
        }
    }
    if (link_.destination == 0) held = -1;
    if (held >= 0) {
        take_values_of(units_[held].id);
        choice_.driven(units_[held].id);
    }
    if (held != driven_) units_changed_ = true;
    driven_ = held;
    return link_.destination != 0;
}

void MainDialog::resync_device() {
    resync_device_to(platform::control_int_value(mix_binding_->control),
                     platform::control_int_value(ring_binding_->control));
}

void MainDialog::resync_device_to(int mix, int ring) {
    link_.reset_level();
    link_.set_mix(mix);
    link_.set_ring(ring);
}

void MainDialog::set_controls_enabled(bool enabled) {
    const int count = platform::view_subview_count(host);
    for (int i = 0; i < count; ++i) platform::view_set_enabled(platform::view_subview_at(host, i), enabled);
}
