#!/bin/sh
# The real panel (offscreen) beside Debian's a2jmidid, JACK's bridge to the
# sequencer, exporting every hardware port (-e: it subscribes to the
# device's port itself), on jackd with the dummy driver, started once the
# device is plugged in (a bridge started before would also take the gadget's
# own raw MIDI device, which the test reads): the panel started beside it
# finds the device by its own client, never the bridge's, and gives it one
# full resynchronisation and nothing more.
work=/tmp/usb_a2jmidid
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

write_settings 12 1
expect_resync 12 1 >expected
# JACK's shared memory, which the guest's init does not mount; a2jmidid
# keeps its log under HOME.
mkdir -p /dev/shm
grep -q ' /dev/shm ' /proc/mounts || mount -t tmpfs shm /dev/shm || fail "cannot mount /dev/shm"
export HOME=$work

gadget_plug a2j
jackd --no-realtime -d dummy >jackd.log 2>&1 &
neighbours=$!
jack_wait -w -t 60 >/dev/null 2>&1 || fail "jackd did not start: $(cat jackd.log)"
a2jmidid -e >a2jmidid.log 2>&1 &
neighbours="$neighbours $!"
wait_for /proc/asound/seq/clients '"a2jmidid"' $patience_ms || fail "a2jmidid made no sequencer client: $(cat a2jmidid.log)"
# "[User]" on 6.1, "[User Legacy]" on 6.12.
a2j_client=$(sed -n 's/^Client *\([0-9]*\) : "a2jmidid" \[User.*/\1/p' /proc/asound/seq/clients)
_deadline=$(($(now_ms) + patience_ms))
until sed -n "/\"$device_name\" \[Kernel/,/^Client/p" /proc/asound/seq/clients |
  grep -qE "Connected From:.*[ ,]$a2j_client:0"; do
  [ "$(now_ms)" -lt "$_deadline" ] || fail "a2jmidid is not subscribed to the device: $(cat /proc/asound/seq/clients)"
  sleep 0.02
done

start_panel
receive_one_resync a2j 12 1 "beside a2jmidid"
device_client=$(sed -n "s/^Client *\([0-9]*\) : \"$device_name\" \[Kernel.*/\1/p" /proc/asound/seq/clients)
wait_for panel.log "^Connected to $device_name \\($device_client:0\\)\$" $patience_ms ||
  fail "the panel does not hold the device's client $device_client: $(tail -n 2 panel.log)"
echo "beside a2jmidid -e (client $a2j_client, subscribed to the device): one full resynchronisation," \
  "to the device's own client $device_client"
stop_panel_cleanly TERM
end_neighbours
gadget_unplug || fail "the unplug did not finish"
