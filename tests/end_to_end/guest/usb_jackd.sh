#!/bin/sh
# The real panel (offscreen) beside Debian's jackd with its raw MIDI driver
# (alsarawmidi, on the dummy audio driver), which opens every raw MIDI
# device, the device's included, before the panel starts: the status line
# and --status --json name jackd; once jackd ends, the device gets one full
# resynchronisation and nothing more.
work=/tmp/usb_jackd
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh

write_settings 12 1
expect_resync 12 1 >expected
# JACK's shared memory, which the guest's init does not mount.
mkdir -p /dev/shm
grep -q ' /dev/shm ' /proc/mounts || mount -t tmpfs shm /dev/shm || fail "cannot mount /dev/shm"
# The guest's alsa-lib configuration names only the sequencer; JACK opens
# the cards' control and raw MIDI devices by their hw names.
cat >alsa-jack.conf <<'CONF'
ctl.hw {
  @args [ CARD ]
  @args.CARD { type string }
  type hw
  card $CARD
}
rawmidi.hw {
  @args [ CARD DEV SUBDEV ]
  @args.CARD { type string }
  @args.DEV { type integer default 0 }
  @args.SUBDEV { type integer default -1 }
  type hw
  card $CARD
  device $DEV
  subdevice $SUBDEV
}
CONF

gadget_plug jackd
card=$(sed -n "s/^ *\([0-9]*\) \[.*\]: USB-Audio - $device_name\$/\1/p" /proc/asound/cards)
[ -n "$card" ] || fail "no card of the device in /proc/asound/cards: $(cat /proc/asound/cards)"
ALSA_CONFIG_PATH=$work/alsa-jack.conf jackd --no-realtime -X alsarawmidi -d dummy >jackd.log 2>&1 &
neighbours=$!
wait_for jackd.log "Starting 'alsarawmidi' driver" $patience_ms || fail "jackd did not start its raw MIDI driver: $(cat jackd.log)"
wait_for /proc/asound/card"$card"/midi0 'Owner PID' $patience_ms ||
  fail "jackd does not hold the device's raw MIDI device: $(cat /proc/asound/card"$card"/midi0) $(cat jackd.log)"

start_panel
wait_for panel.log "^$device_name is in use by jackd \\(pid [0-9]+\\)\$" $patience_ms ||
  fail "the status line does not name jackd: $(tail -n 3 panel.log)"
status=$(rifftap-panel --status --json)
case $status in
*'"state": "busy", "holder": {"pid": '*', "name": "jackd"}}') ;;
*) fail "--status --json beside jackd: $status" ;;
esac
[ "$(grep -c '^raw' jackd.out)" = 0 ] || fail "messages reached the device while jackd held it"
echo "beside jackd: $(grep "in use by jackd" panel.log | tail -n 1)"

end_neighbours
receive_one_resync jackd 12 1 "after jackd ended"
stop_panel_cleanly TERM
gadget_unplug || fail "the unplug did not finish"
echo "jackd ended: one full resynchronisation, and nothing more"
