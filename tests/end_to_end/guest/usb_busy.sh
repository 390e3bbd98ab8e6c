#!/bin/sh
# The real panel (offscreen) and the device on the kernel's USB-MIDI driver,
# its raw MIDI node held open by another program (raw_midi_holder, as JACK's
# raw MIDI backend or amidi holds it), so that the sequencer refuses the
# panel's connection: the status line and --status --json name the holder;
# once it lets go, the device gets one full resynchronisation and nothing
# more. Ten releases, each once the panel's retries have slowed to their
# longest wait and each 0.2 s later in that wait than the one before, the
# time from the release to the first message that reached the device printed
# with their median and worst (not judged: a busy host makes them longer). Then a holder of another user: "another program".
work=/tmp/usb_busy
. /tests/lib/panel_lib.sh
. /tests/lib/gadget_lib.sh
export GADGET_MIDI_READER_TIMES=1

write_settings 12 1
expect_resync 12 1 >expected

# host_node: the raw MIDI node of the host's card for the device, not the
# gadget's own card's.
host_node() {
  for _node in /dev/snd/midiC*D0; do
    _card=${_node#/dev/snd/midiC}
    _card=${_card%D0}
    [ -e "$_node" ] && [ "$(cat /proc/asound/card"$_card"/id 2>/dev/null)" != $gadget_card ] &&
      { echo "$_node"; return 0; }
  done
  return 1
}

# held NAME [UID]: the device plugged in and its raw MIDI node held (by
# UID), then the panel started; true once the panel's status line says
# NEEDLE (an extended regex).
held() {
  gadget_plug "$1"
  _deadline=$(($(now_ms) + patience_ms))
  until node=$(host_node); do
    [ "$(now_ms)" -lt "$_deadline" ] || fail "$1: no raw MIDI node of the device: $(ls /dev/snd)"
    sleep 0.02
  done
  raw_midi_holder "$node" $2 2>"$1.holder" &
  holder_pid=$!
  neighbours=$holder_pid
  wait_for "$1.holder" '^raw_midi_holder: holding' $patience_ms ||
    fail "$1: the holder did not open $node: $(cat "$1.holder")"
  start_panel
}

# release NAME: the holder lets go; the device gets one full
# resynchronisation; sets release_ms to the time from the release to the
# first message, to 0.1 ms ("812.4").
release() {
  end_neighbours
  receive_one_resync "$1" 12 1 "$1: after the release"
  _released=$(sed -n 's/^raw_midi_holder: released at \([0-9.]*\) ms$/\1/p' "$1.holder")
  _first=$(sed -n 's/^gadget_midi_reader: at \([0-9.]*\) ms$/\1/p' "$1.err" | head -n 1)
  release_ms=$(awk -v a="$_first" -v b="$_released" 'BEGIN { printf "%.1f", a - b }')
}

end_cycle() {
  stop_panel_cleanly TERM
  gadget_unplug || fail "$1: the unplug did not finish"
}

times=""
cycle=1
while [ $cycle -le 10 ]; do
  name=held_$cycle
  held $name
  wait_for panel.log "^$device_name is in use by raw_midi_holder \\(pid $holder_pid\\)\$" $patience_ms ||
    fail "$name: the status line does not name raw_midi_holder (pid $holder_pid): $(tail -n 3 panel.log)"
  if [ $cycle = 1 ]; then
    status=$(rifftap-panel --status --json)
    case $status in
    *'"connected": false, "device": null, '*'"state": "busy", "holder": {"pid": '$holder_pid', "name": "raw_midi_holder"}}') ;;
    *) fail "$name: --status --json while held: $status" ;;
    esac
    line=$(rifftap-panel --status)
    [ "$line" = "$device_name is in use by raw_midi_holder (pid $holder_pid); mix 12; ring on" ] ||
      fail "$name: --status while held: $line"
    [ "$(grep -c '^raw' $name.out)" = 0 ] || fail "$name: messages reached the device while it was held"
    echo "held: the status line, --status and --status --json name raw_midi_holder (pid $holder_pid)"
  fi
  # From 3.5 s after the first refusal on, the retries are 2 s apart.
  sleep "$((5 + cycle / 5)).$((cycle * 2 % 10))"
  release $name
  times="$times $release_ms"
  end_cycle $name
  cycle=$((cycle + 1))
done
echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '{ t[NR] = $1 } END {
  printf "release to first message, 10 releases: median %.1f ms, worst %.1f ms (", (t[5] + t[6]) / 2, t[NR]
  for (i = 1; i <= NR; i++) printf "%s%s", t[i], i < NR ? " " : ")\n" }'

# A holder of another user is not named.
held other_user 65534
wait_for panel.log "^$device_name is in use by another program\$" $patience_ms ||
  fail "other_user: the status line does not say another program: $(tail -n 3 panel.log)"
status=$(rifftap-panel --status --json)
case $status in
*'"state": "busy", "holder": null}') ;;
*) fail "other_user: --status --json while held: $status" ;;
esac
release other_user
end_cycle other_user
echo "a holder of another user: \"in use by another program\", holder null; one full resynchronisation after it let go"
