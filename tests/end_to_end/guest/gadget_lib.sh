# The device on the kernel's USB-MIDI driver (sourced after panel_lib.sh,
# busybox sh): a USB gadget with the device's product name on the dummy USB
# controller, which snd-usb-audio binds as it binds the device itself (a
# card, and a sequencer client and port of the kernel's named after it).
# gadget_plug binds it through gadget_midi_reader, which prints what reaches
# the device over USB; gadget_unplug unbinds it.

gadget=/sys/kernel/config/usb_gadget/g1
gadget_controller=dummy_udc.0
# The id of the gadget side's own sound card, whose rawmidi shows what arrived.
gadget_card=RiffTapGadget
# The host's sequencer client for the device, as /proc/asound/seq/clients lists it.
device_client="\"$device_name\" \\[Kernel"
reader_pid=""
on_fail=gadget_unplug

# gadget_create: the gadget in configfs, not plugged in; nothing when it exists.
gadget_create() {
  [ -d $gadget ] && return 0
  mkdir $gadget $gadget/strings/0x409 $gadget/functions/midi.usb0 $gadget/configs/c.1 || return 1
  # Linux Foundation, multifunction composite gadget.
  echo 0x1d6b >$gadget/idVendor
  echo 0x0104 >$gadget/idProduct
  echo "$device_name" >$gadget/strings/0x409/product
  echo $gadget_card >$gadget/functions/midi.usb0/id
  ln -s $gadget/functions/midi.usb0 $gadget/configs/c.1/
}

device_listed() {
  grep -qE "$device_client" /proc/asound/seq/clients 2>/dev/null
}

# gadget_plug NAME: binds the gadget; NAME.out gets the raw lines of what
# reaches the device, NAME.err the reader's lines. Sets plugged (ms) at the
# bind and device_ready (ms) once the host's sequencer client of the device
# exists.
gadget_plug() {
  [ -z "$reader_pid" ] || fail "gadget_plug $1: the gadget is plugged in already"
  gadget_create || fail "cannot create the USB gadget in configfs"
  plugged=$(now_ms)
  gadget_midi_reader $gadget/UDC $gadget_controller $gadget_card >"$1.out" 2>"$1.err" &
  reader_pid=$!
  wait_for "$1.err" '^gadget_midi_reader: reading ' $patience_ms || fail "$1: the gadget did not plug in: $(cat "$1.err")"
  wait_for /proc/asound/seq/clients "$device_client" $patience_ms ||
    fail "$1: no sequencer client \"$device_name\" $((patience_ms / 1000)) s after the bind: $(cat /proc/asound/seq/clients)"
  device_ready=$(now_ms)
}

# gadget_unplug: unbinds the gadget, waits for the reader to end (its output
# is then complete) and for the host's client to go (false after 5 s);
# nothing when the gadget is not plugged in.
gadget_unplug() {
  [ -n "$reader_pid" ] || return 0
  echo "" >$gadget/UDC
  wait "$reader_pid"
  reader_pid=""
  _deadline=$(($(now_ms) + patience_ms))
  while device_listed; do
    [ "$(now_ms)" -lt "$_deadline" ] || { echo "the device's client is still listed 5 s after the unplug"; return 1; }
    sleep 0.01
  done
}

# reader_times NAME: sets first_ms and last_ms to the times from the bind to
# the first and the last message of the plug NAME (whole milliseconds).
reader_times() {
  _summary=$(tail -n 1 "$1.err")
  first_ms=$(echo "$_summary" | sed -n 's/.* first \([0-9]*\)\.[0-9] ms, last .*/\1/p')
  last_ms=$(echo "$_summary" | sed -n 's/.* last \([0-9]*\)\.[0-9] ms after the bind$/\1/p')
}
