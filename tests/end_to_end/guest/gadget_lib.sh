# The device on the kernel's USB-MIDI driver (sourced after panel_lib.sh,
# busybox sh): USB gadgets with the device's product name on the dummy USB
# controllers, which snd-usb-audio binds as it binds the device itself (a
# card, and a sequencer client and port of the kernel's named after it).
#
# One unit, as most scripts use it:
#   gadget_plug NAME     binds gadget 1 (no serial number) through
#                        gadget_midi_reader, which prints what reaches the
#                        device over USB
#   gadget_unplug        unbinds it
# Several identical units (same product string), each read on its own
# gadget side:
#   gadget_controllers N           N dummy controllers, one unit each
#   gadget_unit_plug UNIT NAME [SERIAL]
#   gadget_unit_unplug UNIT
#   gadget_unplug_all
# Unit 1 is the gadget of gadget_plug: gadget_plug NAME is
# gadget_unit_plug 1 NAME. A failing script unplugs every unit (on_fail).

# Unit 1's gadget in configfs, its controller and the id of its gadget
# side's own sound card, whose rawmidi shows what arrived.
gadget=/sys/kernel/config/usb_gadget/g1
gadget_controller=dummy_udc.0
gadget_card=RiffTapGadget
# A sequencer client of the kernel's named like the device, as
# /proc/asound/seq/clients lists it.
device_client="\"$device_name\" \\[Kernel"
on_fail=gadget_unplug_all

# The configfs folder, controller and gadget-side card id of unit UNIT
# (1, 2, ...): unit 1 keeps the names above; unit U is gU on dummy_udc.(U-1)
# with the card RiffTapGadgetU. Sets _gadget, _controller, _card.
gadget_unit_names() {
  _gadget=${gadget%/*}/g$1
  _controller=dummy_udc.$(($1 - 1))
  _card=$gadget_card
  [ "$1" = 1 ] || _card=$gadget_card$1
}

# gadget_create [UNIT]: unit UNIT's gadget (default 1) in configfs, not
# plugged in; nothing when it exists.
gadget_create() {
  gadget_unit_names "${1:-1}"
  [ -d "$_gadget" ] && return 0
  mkdir "$_gadget" "$_gadget/strings/0x409" "$_gadget/functions/midi.usb0" "$_gadget/configs/c.1" || return 1
  # Linux Foundation, multifunction composite gadget.
  echo 0x1d6b >"$_gadget/idVendor"
  echo 0x0104 >"$_gadget/idProduct"
  echo "$device_name" >"$_gadget/strings/0x409/product"
  echo "$_card" >"$_gadget/functions/midi.usb0/id"
  ln -s "$_gadget/functions/midi.usb0" "$_gadget/configs/c.1/"
}

# device_listed: true while a client of the kernel's named like the device exists.
device_listed() {
  grep -qE "$device_client" /proc/asound/seq/clients 2>/dev/null
}

# gadget_controllers N: makes N dummy USB controller pairs (dummy_hcd
# num=N: the gadget sides dummy_udc.0 ... dummy_udc.(N-1), each bound to the
# host side dummy_hcd.K of the same number), so that N units can be plugged
# at once. Reloads dummy_hcd, which needs every gadget unplugged (fails
# otherwise); nothing when there are N already. The boot loads one; a script
# that makes more goes back to one at its end (gadget_controllers 1) so that
# the scripts after it find the boot's state.
gadget_controllers() {
  set -- "$1" /sys/class/udc/dummy_udc.*
  [ $(($# - 1)) = "$1" ] && [ -e "$2" ] && return 0
  for _udc in "${gadget%/*}"/*/UDC; do
    [ -z "$(cat "$_udc" 2>/dev/null)" ] || fail "gadget_controllers $1: ${_udc%/UDC} is still plugged in"
  done
  rmmod dummy_hcd || fail "gadget_controllers $1: cannot unload dummy_hcd"
  modprobe dummy_hcd num="$1" || fail "gadget_controllers $1: cannot load dummy_hcd num=$1"
  wait_for_path "/sys/class/udc/dummy_udc.$(($1 - 1))" ||
    fail "gadget_controllers $1: no dummy_udc.$(($1 - 1)) after loading dummy_hcd num=$1"
}

# wait_for_path PATH: true once PATH exists, false after patience_ms.
wait_for_path() {
  _deadline=$(($(now_ms) + patience_ms))
  until [ -e "$1" ]; do
    [ "$(now_ms)" -lt "$_deadline" ] || return 1
    sleep 0.01
  done
}

# host_card K: prints the number of the host's sound card on dummy_hcd.K (the
# card of the USB device's interface there); false while there is none.
host_card() {
  for _path in /sys/devices/platform/dummy_hcd."$1"/usb*/*-1/*-1:1.*/sound/card*; do
    [ -e "$_path" ] && echo "${_path##*/card}" && return 0
  done
  return 1
}

# gadget_unit_plug UNIT NAME [SERIAL]: binds unit UNIT's gadget on its
# controller (see gadget_controllers), with the USB serial number SERIAL
# (none when absent or empty: the host then has no `serial` for it).
# NAME.out gets the raw lines of what reaches this unit over USB, NAME.err
# its reader's lines. Waits until the host's sequencer client of this unit
# exists. Sets plugged (ms) at the bind, device_ready (ms) once that client
# exists, and gadget_card_UNIT and gadget_client_UNIT to the host's card
# number of the unit and its sequencer client number (the unit's port is
# gadget_client_UNIT:0; both change with the plug order).
gadget_unit_plug() {
  eval "_reader=\${gadget_reader_$1:-}"
  [ -z "$_reader" ] || fail "gadget_unit_plug $1 $2: unit $1 is plugged in already"
  gadget_create "$1" || fail "cannot create the USB gadget of unit $1 in configfs"
  gadget_unit_names "$1"
  [ -e "/sys/class/udc/$_controller" ] || fail "gadget_unit_plug $1: no controller $_controller (gadget_controllers)"
  # configfs keeps the string from an earlier plug; an empty one is no serial number.
  echo "${3:-}" >"$_gadget/strings/0x409/serialnumber"
  plugged=$(now_ms)
  gadget_midi_reader "$_gadget/UDC" "$_controller" "$_card" >"$2.out" 2>"$2.err" &
  eval "gadget_reader_$1=$!"
  wait_for "$2.err" '^gadget_midi_reader: reading ' $patience_ms || fail "$2: the gadget did not plug in: $(cat "$2.err")"
  # The host's side of the controller: its USB device's interface holds the card.
  _deadline=$(($(now_ms) + patience_ms))
  until _host_card=$(host_card "${_controller#dummy_udc.}"); do
    [ "$(now_ms)" -lt "$_deadline" ] || fail "$2: no sound card of the host for unit $1 $((patience_ms / 1000)) s after the bind"
    sleep 0.01
  done
  # The kernel numbers a card's sequencer clients from 16 + 4 * its card number.
  _host_client=$((16 + 4 * _host_card))
  wait_for /proc/asound/seq/clients "^Client +$_host_client : \"$device_name\" \\[Kernel" $patience_ms ||
    fail "$2: no sequencer client $_host_client \"$device_name\" $((patience_ms / 1000)) s after the bind: $(cat /proc/asound/seq/clients)"
  device_ready=$(now_ms)
  eval "gadget_card_$1=$_host_card gadget_client_$1=$_host_client"
}

# gadget_unit_unplug UNIT: unbinds unit UNIT's gadget, waits for its reader
# to end (its output is then complete) and for the host's client of the unit
# to go (false after patience_ms); nothing when the unit is not plugged in.
gadget_unit_unplug() {
  eval "_reader=\${gadget_reader_$1:-} _host_client=\${gadget_client_$1:-}"
  [ -n "$_reader" ] || return 0
  gadget_unit_names "$1"
  echo "" >"$_gadget/UDC"
  wait "$_reader"
  eval "gadget_reader_$1=''"
  _deadline=$(($(now_ms) + patience_ms))
  while grep -qE "^Client +$_host_client : \"$device_name\" \\[Kernel" /proc/asound/seq/clients 2>/dev/null; do
    [ "$(now_ms)" -lt "$_deadline" ] || {
      echo "unit $1's client $_host_client is still listed $((patience_ms / 1000)) s after the unplug"
      return 1
    }
    sleep 0.01
  done
}

# gadget_unplug_all: gadget_unit_unplug for every unit plugged in (1 to 8).
# False when one of them did not finish; tries every one.
gadget_unplug_all() {
  _unplugged=0
  for _unit in 1 2 3 4 5 6 7 8; do gadget_unit_unplug $_unit || _unplugged=1; done
  return $_unplugged
}

# gadget_plug NAME: gadget_unit_plug 1 NAME, without a serial number.
gadget_plug() { gadget_unit_plug 1 "$1"; }

# gadget_unplug: gadget_unit_unplug 1.
gadget_unplug() { gadget_unit_unplug 1; }

# reader_times NAME: sets first_ms and last_ms to the times from the bind to
# the first and the last message of the plug NAME (whole milliseconds).
reader_times() {
  _summary=$(tail -n 1 "$1.err")
  first_ms=$(echo "$_summary" | sed -n 's/.* first \([0-9]*\)\.[0-9] ms, last .*/\1/p')
  last_ms=$(echo "$_summary" | sed -n 's/.* last \([0-9]*\)\.[0-9] ms after the bind$/\1/p')
}
