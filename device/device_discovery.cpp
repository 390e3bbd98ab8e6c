#include <algorithm>
#include <cstdint>
#include <cstring>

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
    if (offline == 0) return;
    if (ticks_to_retry_ > 0) {
        --ticks_to_retry_;
        return;
    }
    find_device();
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
    if (status_changed) changed_.fire(static_cast<int>(status_.state()));
}

bool MainDialog::hold_device() {
    link_.destination = 0;
    const auto count = static_cast<std::int32_t>(MIDIGetNumberOfDestinations());
    for (std::int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<ItemCount>(i);
        char name[64] = {};
        StringRef string = nullptr;
        MIDIObjectGetStringProperty(MIDIGetDestination(index), kMIDIPropertyName, &string);
        // An unreadable name does not match; the scan goes on.
        if (string == nullptr) continue;
        // A name that does not fit or convert leaves the buffer all zero.
        platform::string_get_mac_roman(string, name, sizeof name);
        platform::string_release(string);
        if (std::memcmp(name, device_name, sizeof device_name) != 0) continue;
        // The first match decides, even when its second fetch gives none.
        link_.destination = MIDIGetDestination(index);
        return link_.destination != 0;
    }
    return false;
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
